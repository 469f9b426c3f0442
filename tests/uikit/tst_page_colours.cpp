// Neighbouring pages stand on one light grey: each page built with real widgets under the program's
// dark window palette, with its lists empty, shows the page grey along its left edge under its header.
#include "navigator_fixture.h"
#include "recording_api_reply_ui.h"
#include "scoped.h"

#include "core/widgets/design_units.h"
#include "network/api/api_reply_ui.h"
#include "ui/address/address_delete.h"
#include "ui/address/group/group_manage.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_reserve.h"
#include "ui/message/search_message_detail.h"
#include "ui/message/select_receiver.h"
#include "ui/search/search.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/setting_ringtone.h"
#include "ui/setting/setting_vibration.h"
#include "ui/softphone/recoding_call.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/vc_color.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using MakePage = std::function<QWidget *()>;
// Lets a data column hold the function and QFETCH take it out again.
Q_DECLARE_METATYPE(MakePage)

class TstPageColours : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Rebuilt for every row, while the file behind it lies in the directory shared by the whole
    // class.
    std::unique_ptr<Preference> prefs;
    RecordingApiReplyUi replyUi;
    // Its lifetime is the time during which replyUi is in place: init creates it and cleanup
    // resets it.
    std::unique_ptr<Scoped<ApiReplyUi>> replyScope;

    // The colour most of the page's left edge shows between its header and its foot.
    static QColor edgeColour(QWidget *window) {
        // Grabs the whole window, so areas a page leaves unpainted show what lies behind them.
        const QImage picture = window->grab().toImage();
        QHash<QRgb, int> counts;
        // Leaves out 120 design units at the top and 80 at the bottom, where header and foot may
        // have colours of their own.
        const int top = DesignUnits::h(120);
        const int bottom = picture.height() - DesignUnits::h(80);
        // Reads a single column, two pixels in from the left edge, and counts how often each
        // colour occurs.
        for (int y = top; y < bottom; ++y)
            ++counts[picture.pixel(2, y)];
        // Starts from a value that an opaque pixel cannot have, so its count is zero and the first
        // counted colour replaces it. Taking the most frequent colour keeps a few odd rows, such
        // as a dividing line, from deciding the result.
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor(most);
    }

private Q_SLOTS:
    void initTestCase() {
        DesignUnits::update(QSize(324, 720));
        QVERIFY(dir.isValid());
        AppSettings settings;
        // Nothing answers there: every load fails at once and the lists stay empty.
        settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:1");
        AppSettings::setCurrent(settings);
        // A precondition of the whole test: with a dark window colour, a page that paints no
        // background shows dark and fails instead of passing by chance.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFF181818));
    }
    void init() {
        prefs = std::make_unique<Preference>(dir.filePath(QStringLiteral("prefs.ini")));
        // Only a raw pointer is handed over; prefs keeps the ownership.
        Preference::setInstance(prefs.get());
        prefs->setAuthToken(QStringLiteral("Bearer t"));
        replyScope = std::make_unique<Scoped<ApiReplyUi>>(&replyUi);
    }
    void cleanup() {
        replyScope.reset();
        // The shared pointer is cleared before the object is destroyed, so it never points at a
        // dead Preference.
        Preference::setInstance(nullptr);
        prefs.reset();
    }

    void pagesStandOnThePageGrey_data() {
        QTest::addColumn<MakePage>("make");
        // The lambdas copy room, because they run after this function has returned.
        const QVariantMap room{{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")},
                               {QStringLiteral("type2"), QStringLiteral("PERSONAL")}};
        // Each row holds a function, not a finished page: the data function runs before init, when
        // the preferences and the reply handler are not yet in place.
        QTest::newRow("contact search") << MakePage([] { return new Search; });
        QTest::newRow("contact delete") << MakePage([] { return new AddressDelete; });
        QTest::newRow("group manage") << MakePage([] { return new GroupManage; });
        QTest::newRow("conversation") << MakePage([room] { return new MessageDetail(room); });
        QTest::newRow("search in a conversation")
            << MakePage([room] { return new SearchMessageDetail(room); });
        QTest::newRow("reserved messages") << MakePage([] { return new MessageReserve; });
        QTest::newRow("receiver selection") << MakePage([] { return new SelectReceiver; });
        QTest::newRow("recordings") << MakePage([] { return new RecodingCall; });
        QTest::newRow("working hours") << MakePage([] { return new CallPossible; });
        QTest::newRow("absence") << MakePage([] { return new Absense; });
        QTest::newRow("ringback") << MakePage([] { return new Coloring; });
        QTest::newRow("ringtone") << MakePage([] { return new SettingRingtone; });
        QTest::newRow("vibration") << MakePage([] { return new SettingVibration; });
    }
    void pagesStandOnThePageGrey() {
        QFETCH(MakePage, make);
        NavigatorFixture fixture;
        // The page is made only now, after the navigator exists.
        fixture.navigator->push(make());
        QVERIFY(QTest::qWaitForWindowExposed(fixture.navigator.get()));
        // Handles events already queued once the window is exposed, before the picture is taken.
        QCoreApplication::processEvents();
        QCOMPARE(edgeColour(fixture.navigator.get()), VCColor::pageGrey());
    }
};

QTEST_MAIN(TstPageColours)
#include "tst_page_colours.moc"
