// Escape on every pushed screen against the seeded stand-in, sent to the window: it does what the
// screen's ← arrow does, and a dialog or menu over the screen closes first. The conversation's
// input has the focus back after what covered it went (its search, a reservation, the file
// dialog, the copy popup), so typing and Enter send at once.
#include "doubles/standard_folders_double.h"
#include "recordings_fixture.h"

#include "core/get.h"
#include "core/widgets/back_scope.h"
#include "network/data/call_data.h"
#include "network/data/message_data.h"
#include "platform/attachment_picker_qt.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_detail_renew.h"
#include "ui/address/group/group_add.h"
#include "ui/address/group/group_delete.h"
#include "ui/address/group/group_manage.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_attachments.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve.h"
#include "ui/message/message_reserve_send.h"
#include "ui/search/search.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/my_info_pw_check.h"
#include "ui/setting/phone_charge.h"
#include "ui/setting/setting_ars.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_ringtone.h"
#include "ui/setting/setting_vibration.h"
#include "ui/setting/usage.h"
#include "ui/setting/version_info.h"
#include "ui/softphone/recoding_call.h"
#include "ui/softphone/record_detail.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <map>

using namespace marvik::data;

namespace {

// Drives one Navigator window through table rows: open() pushes a screen by its row name, a key or
// click acts on it, and outcome() reduces the window to values that can be compared. A new
// RecordingsFixture surrounds each test row, while the TestCa is made once and shared. Replies and
// queued work arrive only while events run, so the helpers settle before a test looks at the
// result. leaveAll() takes the window back to its root page, which lets one test open the same
// screen twice from the same start.
const QString personalRoom = QStringLiteral("R-101-01056780002");

// Where a Back left the window.
struct Outcome {
    // Equality is the defaulted one, so two ways of leaving match only if depth, page name, dialog
    // count and dialog text all agree.
    int depth = 0;
    QString top;
    int dialogs = 0;
    QString message;
    bool operator==(const Outcome &) const = default;
};

// Found by argument-dependent lookup, so a failing QCOMPARE prints both outcomes instead of only
// saying that they differ. It has to stay in the namespace of Outcome; QCOMPARE frees the returned
// string.
char *toString(const Outcome &o) {
    return QTest::toString(QStringLiteral("depth %1, top %2, dialogs %3 \"%4\"")
                               .arg(o.depth)
                               .arg(o.top)
                               .arg(o.dialogs)
                               .arg(o.message));
}

} // namespace

class TstBackfocusScreens : public QObject {
    Q_OBJECT
private:
    // Declared before the fixture built from it, so it is also destroyed after it.
    std::unique_ptr<TestCa> ca;
    // Replaced by init() and dropped by cleanup() around each data row, so no row starts with the
    // pages or requests of the one before.
    std::unique_ptr<RecordingsFixture> f;

    Navigator &nav() { return f->navigator; }
    // Keys are sent to the QWindow and not to a chosen widget, so Qt routes them by focus and
    // shortcuts as for real typing. The handle is null until the native window exists, which
    // init() waits for.
    QWindow *window() { return nav().windowHandle(); }

    bool settle() {
        // Queued calls run first, so a request that a page starts from one is under way before the
        // fixture is asked to settle.
        QCoreApplication::processEvents();
        return f->api.settle();
    }
    Outcome outcome() {
        // Without this a page that leaves or asks in a queued step would be read too early.
        settle();
        return {nav().depth(), nav().topPage() ? nav().topPage()->objectName() : QString(),
                nav().dialogCount(), topDialogMessage(nav())};
    }
    void leaveAll() {
        // Ends only because pop() takes something away on each pass: a page at depth 2 with one
        // dialog over it needs two.
        while (nav().dialogCount() || nav().depth() > 1)
            nav().pop();
        // processEvents() leaves out objects given to deleteLater() at this loop level, and a test
        // function does not return to its event loop between two openings. Sending the deletions
        // by hand keeps the first page from lingering beside the second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    void escape() {
        QTest::keyClick(window(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    // Builds the arguments from the row the server lists for the room, so the page opens with
    // consistent data. The map is empty if the list brings no such row.
    QVariantMap conversationArguments() {
        std::optional<ResultMessage> list;
        f->api.api->getMessageList([&](const ResultMessage &r) { list = r; }, 1, QString(), 100);
        // The checks run from left to right, so nothing is dereferenced before the reply is there.
        // A reply without content keeps the condition false until qWaitFor's default five seconds
        // are over.
        if (QTest::qWaitFor([&] { return list && list->resultData && list->resultData->content; }))
            for (const MessageData &row : *list->resultData->content)
                if (row.roomId == personalRoom)
                    return {{QStringLiteral("roomId"), personalRoom},
                            {QStringLiteral("opponents"),
                             QVariant::fromValue(QList<ContactMobile>{row.getContactMobile()})},
                            {QStringLiteral("messageData"), QVariant::fromValue(row)},
                            {QStringLiteral("contactSeq"), row.contactSeq},
                            {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}};
        return {};
    }
    MessageDetail *openConversation() {
        MessageDetail::open(conversationArguments());
        settle();
        // Null if something other than a conversation is on top, so callers verify the pointer
        // before using it.
        return qobject_cast<MessageDetail *>(nav().topPage());
    }

    // Opens a screen of the table and lets its first load finish; its page, or nullptr.
    QWidget *open(const QString &screen) {
        // The whole table is built on each call, but only the entry looked up below runs.
        const std::map<QString, std::function<void()>> openers = {
            {QStringLiteral("recordings"), [] { RecodingCall::open(); }},
            {QStringLiteral("transcript"),
             [this] {
                 // A row filled in by hand, so the transcript opens without going through the
                 // recordings list. Its recording is a file the fixture provides.
                 CallData row;
                 row.callSeq = 501;
                 row.contactSeq = 401;
                 row.contactName = QStringLiteral("김민준");
                 row.opponentNumber = QStringLiteral("01023450002");
                 row.record = f->fileUrl(QStringLiteral("record-501.wav")).toString();
                 nav().push(new RecordDetail({{QStringLiteral("recodingData"), QVariant::fromValue(row)}}));
             }},
            {QStringLiteral("contact search"), [] { Search::open(); }},
            {QStringLiteral("contact detail"),
             [] {
                 AddressDetailRenew::open({{QStringLiteral("contactSeq"), 401}});
             }},
            {QStringLiteral("new contact"), [] { AddressAddNormal::open(); }},
            {QStringLiteral("new contact, typed"),
             [this] {
                 AddressAddNormal::open();
                 // The field is looked up and filled after the first load, so the text counts as
                 // input typed into a ready page.
                 settle();
                 auto *field = nav().topPage()->findChild<CustomTextField *>();
                 if (field)
                     field->setText(QStringLiteral("홍길동"));
             }},
            {QStringLiteral("group manage"), [] { GroupManage::open(); }},
            {QStringLiteral("group add"), [] { GroupAdd::open(); }},
            {QStringLiteral("group delete"), [] { GroupDelete::open(); }},
            {QStringLiteral("conversation"), [this] { openConversation(); }},
            {QStringLiteral("conversation search"),
             [this] {
                 // This entry puts two pages on the stack, from depth 1 to 3, and open() returns
                 // the upper one, the search.
                 if (MessageDetail *page = openConversation())
                     page->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarSearch"))->click();
             }},
            {QStringLiteral("reservations"), [] { MessageReserve::open(); }},
            {QStringLiteral("new reservation"),
             [] {
                 // The recipient travels as a one-element QList<ContactMobile>, the same type that
                 // conversationArguments() puts under this key.
                 ContactMobile to;
                 to.contactMobile = QStringLiteral("01034560002");
                 to.contactSeq = 504;
                 to.contactName = QStringLiteral("최수아");
                 MessageReserveSend::open(
                     {{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{to})},
                      {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")}});
             }},
            {QStringLiteral("PC options"), [] { PCSetting::open(); }},
            {QStringLiteral("vibration"), [] { SettingVibration::open(); }},
            {QStringLiteral("ringtone"), [] { SettingRingtone::open(); }},
            {QStringLiteral("absence"), [] { Absense::open(); }},
            {QStringLiteral("ringback"), [] { Coloring::open(); }},
            {QStringLiteral("working hours"), [] { ::CallPossible::open(); }},
            {QStringLiteral("call connection"), [] { PhoneCharge::open(); }},
            {QStringLiteral("sender numbers"), [] { SettingARS::open(); }},
            {QStringLiteral("version"), [] { VersionInfo::open(); }},
            {QStringLiteral("usage"), [] { ::Usage::open(); }},
            {QStringLiteral("my info"), [] { MyInfoPwCheck::open(); }},
        };
        const auto opener = openers.find(screen);
        if (opener == openers.end())
            return nullptr;
        // Compared after the opener has run: if nothing was pushed, topPage() would still be the
        // old page and the test would press Back on the wrong one.
        const int depth = nav().depth();
        opener->second();
        settle();
        return nav().depth() > depth ? nav().topPage() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<RecordingsFixture>(*ca);
        // Focus and shortcuts work only in the active window, so no test starts before it is
        // active.
        nav().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&nav()));
    }
    void cleanup() {
        // The picker is static and would outlive the fixture. cleanup() also runs after a failed
        // check, so it is reset then too.
        MessageAttachments::setPicker({});
        f.reset();
    }

    // The names must match the keys in open(); one without an entry there yields nullptr and fails
    // the test's first check.
    void escapeIsTheArrow_data() {
        QTest::addColumn<QString>("screen");
        for (const char *screen : {"recordings",
                                   "transcript",
                                   "contact search",
                                   "contact detail",
                                   "new contact",
                                   "new contact, typed",
                                   "group manage",
                                   "group add",
                                   "group delete",
                                   "conversation",
                                   "conversation search",
                                   "reservations",
                                   "new reservation",
                                   "PC options",
                                   "vibration",
                                   "ringtone",
                                   "absence",
                                   "ringback",
                                   "working hours",
                                   "call connection",
                                   "sender numbers",
                                   "version",
                                   "usage",
                                   "my info"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    // The same screen opened twice: left once by its arrow, once by Escape, the window ends the same.
    void escapeIsTheArrow() {
        QFETCH(QString, screen);
        QWidget *page = open(screen);
        QVERIFY(page);
        QAbstractButton *arrow = BackScope::arrowOf(page);
        QVERIFY(arrow);
        arrow->click();
        // Taken before leaveAll(), which would wipe out the state to compare with.
        const Outcome byArrow = outcome();
        leaveAll();

        page = open(screen);
        QVERIFY(page);
        // Becomes null once the page is deleted, so the check below never relies on a dangling
        // address.
        const QPointer<QWidget> opened(page);
        escape();
        // A screen that simply leaves goes from depth 2 to 1 without a dialog; one that asks stays
        // at depth 2 with one dialog, and its text must match as well.
        QCOMPARE(outcome(), byArrow);
        // Left, or asked about it; never both, never neither.
        QVERIFY(!opened || nav().topPage() != opened || nav().dialogCount() == 1);
        leaveAll();
    }

    void dialogOverTheScreenClosesFirst_data() { escapeIsTheArrow_data(); }
    void dialogOverTheScreenClosesFirst() {
        QFETCH(QString, screen);
        QWidget *page = open(screen);
        QVERIFY(page);
        // Counted relative to what the screen itself shows: from 0, the popup makes it 1 and
        // Escape must bring it back to 0.
        const int dialogs = nav().dialogCount();
        showPopup(commonPopup(QStringLiteral("안내")));
        QCOMPARE(nav().dialogCount(), dialogs + 1);
        escape();
        QTRY_COMPARE(nav().dialogCount(), dialogs);
        // The same page on top shows that the key was used up by the dialog and did not reach the
        // screen too.
        QCOMPARE(nav().topPage(), page);
        leaveAll();
    }

    // The conversation's more menu closes on Escape, and the page stays.
    void menuOverTheConversationClosesFirst() {
        MessageDetail *page = openConversation();
        QVERIFY(page);
        page->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"))->click();
        QCoreApplication::processEvents();
        QVERIFY(page->menuController()->isShowing());
        escape();
        QVERIFY(!page->menuController()->isShowing());
        QCOMPARE(nav().topPage(), page);
        // With the menu gone the second Escape must leave the page, so the menu took one key and
        // no more.
        escape();
        QVERIFY(nav().topPage() != page);
    }

    // Back from what covered the input, the input takes the keys at once.
    void focusComesBack_data() {
        QTest::addColumn<QString>("cover");
        QTest::newRow("its search") << "search";
        QTest::newRow("a reservation") << "reservation";
        QTest::newRow("the file dialog") << "files";
        QTest::newRow("the copy popup") << "copy";
    }
    // Each branch covers the input and takes the cover away again; the checks after the branches
    // are shared.
    void focusComesBack() {
        QFETCH(QString, cover);
        MessageDetail *page = openConversation();
        QVERIFY(page);
        QPlainTextEdit *editor = page->inputRow()->editor();
        // A QPlainTextEdit receives its mouse events on the viewport, while the focus goes to the
        // editor itself.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        if (cover == QLatin1String("search")) {
            page->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarSearch"))->click();
            settle();
            QVERIFY(nav().topPage() != page);
            escape();
        } else if (cover == QLatin1String("reservation")) {
            // Called on the controller directly, so no menu is opened on the way that could move
            // the focus as well.
            page->controller()->reserveMessage();
            settle();
            QVERIFY(nav().topPage() != page);
            escape();
        } else if (cover == QLatin1String("files")) {
            auto folders = std::make_unique<marvik::platform::StandardFoldersDouble>();
            // Points the real picker at the fixture's folder, so the dialog does not depend on the
            // user's own documents.
            folders->documentsPath = f->downloads.path();
            MessageAttachments::setPicker(
                std::make_shared<marvik::platform::QtAttachmentPicker>(std::move(folders)));
            // The way a teacher goes: the option button (which takes the focus), then "파일".
            QTest::mouseClick(page->inputRow()->optionButton(), Qt::LeftButton);
            QTRY_VERIFY(page->optionView()->isVisible());
            QTest::mouseClick(page->optionView()->findChild<QWidget *>(QStringLiteral("파일")),
                              Qt::LeftButton);
            // This dialog is a top-level window outside the Navigator's count, so it is found as
            // the active modal widget.
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Sent to the dialog's own window, since window() is the Navigator beneath it.
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // The window system activates the window again once its dialog has gone; offscreen
            // nothing does.
            nav().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&nav()));
        } else {
            auto *bubble = page->bubbleList()->findChild<QWidget *>(QStringLiteral("messageBubbleReceived"));
            QVERIFY(bubble);
            // A real click lands on the innermost widget, so the child at the centre gets it, or
            // the bubble if there is none.
            QWidget *text = bubble->childAt(bubble->rect().center());
            QTest::mouseClick(text ? text : bubble, Qt::RightButton, {}, QPoint(2, 2));
            QTRY_COMPARE(nav().dialogCount(), 1);
            escape();
        }
        settle();
        QCOMPARE(nav().topPage(), page);
        QCOMPARE(nav().dialogCount(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), editor);

        // Counted beforehand, so that Enter has to add exactly one request.
        const qsizetype sends = f->api.server->requestsTo(QStringLiteral("/message/send")).size();
        // The keys go to the window, so they reach the editor only if it holds the focus. The
        // QByteArray yields just the two letters, where looping over the literal would add its
        // closing null.
        for (const char c : QByteArray("hi"))
            QTest::keyClick(window(), c);
        QCOMPARE(editor->toPlainText(), QStringLiteral("hi"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(f->api.server->requestsTo(QStringLiteral("/message/send")).size(), sends + 1);
        // Lets the reply to the send arrive before cleanup() destroys the fixture.
        settle();
    }
};

QTEST_MAIN(TstBackfocusScreens)
#include "tst_backfocus_screens.moc"
