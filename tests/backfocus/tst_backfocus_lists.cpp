// Lists that keep their place and width, and edit screens whose load failed: the paged list
// reloaded far down, the settings tab pulled again and again, and the settings screens that could
// not load their values, against the seeded stand-in.
#include "message_screen_fixture.h"
#include "mouse_pull.h"
#include "setting_fixture.h"

#include "core/widgets/design_units.h"
#include "ui/common/paged_list.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/search_message_detail.h"
#include "ui/message/search_message_detail_controller.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/page_setting.h"
#include "ui/setting/setting_edit_controller.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"
#include "ui/setting/setting_row.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using marvik::sandbox::Reply;

namespace {

constexpr int listRows = 250;

// A list of listRows numbered rows in pages of 100, answered at once or on the next turn.
class NumberedList : public QObject {
public:
    explicit NumberedList(bool later) : m_later(later) {}

    PagedList<int> list{
        this, PageMerges::append<int>(),
        [this](const PageRequest &request, PagedList<int>::Apply apply, PagedList<int>::Failed) {
            const auto answer = [request, apply] {
                QList<int> rows;
                for (qint64 i = (request.page - 1) * 100; i < std::min<qint64>(request.page * 100, listRows);
                     ++i)
                    rows << int(i);
                apply(rows, (listRows + 99) / 100);
            };
            if (m_later)
                QTimer::singleShot(0, this, answer);
            else
                answer();
        }};

private:
    bool m_later;
};

// A room of count messages, newest first, of one to five lines each, two a day from today back,
// as the search page shows it.
QList<marvik::data::MessageData> searchedRoom(int count) {
    QList<marvik::data::MessageData> page;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        const qint64 seq = count - i;
        marvik::data::MessageData m;
        m.messageSeq = seq;
        m.sendDate = QDateTime(today.addDays(-(i / 2)), QTime(18 - i % 2, 30))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        m.roomId = QStringLiteral("R-1");
        m.messageRoomType = QStringLiteral("PERSONAL");
        m.sendType = seq % 2 ? QStringLiteral("RECV") : QStringLiteral("SEND");
        QStringList lines;
        for (int line = 0; line <= seq % 5; ++line)
            lines << QStringLiteral("메시지 %1 줄 %2").arg(seq).arg(line + 1);
        m.messageContent = lines.join(u'\n');
        page << m;
    }
    QList<marvik::data::MessageData> rows = MessageDetailController::pageRows(page, 0);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].rowIndex = i;
    SearchMessageDetailController::markRows(rows);
    return rows;
}

} // namespace

class TstBackfocusLists : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;

    static bool inView(PagedListView *view, int index) {
        QWidget *row = view->rowWidget(index);
        const QScrollBar *bar = view->scrollArea()->verticalScrollBar();
        return row && QRect(QPoint(0, bar->value()), view->scrollArea()->viewport()->size())
                          .intersects(row->geometry());
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }

    // Scrolled to row 150 and reloaded from page 1: row 150 is in view again once the second page
    // is there, not the few rows the first one reaches.
    void reloadKeepsThePlace_data() {
        QTest::addColumn<bool>("later");
        QTest::newRow("pages at once") << false;
        QTest::newRow("pages on the next turn") << true;
    }
    void reloadKeepsThePlace() {
        QFETCH(bool, later);
        NumberedList source(later);
        QWidget window;
        window.resize(324, 600);
        auto *view = new PagedListView(
            [](int index) {
                auto *row = new QLabel(QString::number(index));
                row->setObjectName(QStringLiteral("row%1").arg(index));
                row->setFixedHeight(40);
                return row;
            },
            &window);
        view->resize(window.size());
        bindPagedList(view, source.list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        source.list.reload();
        QTRY_COMPARE(view->rowCount(), 100);
        view->scrollToRow(150);
        QTRY_COMPARE(view->rowCount(), 200);
        view->scrollToRow(150);
        QVERIFY(inView(view, 150));

        source.list.reload();
        QTRY_VERIFY(view->rowCount() >= 200);
        QTRY_VERIFY(inView(view, 150));
        // Where the teacher was, not merely somewhere below the first page.
        QVERIFY(!inView(view, 100));
    }

    // The first ▲ of a search scrolls its hit, far above the newest rows, into the view, and it
    // stays there once the rows built on the way have their heights.
    void firstUpArrowShowsTheHit() {
        MessageScreenFixture f;
        SearchMessageDetail::open({{QStringLiteral("searchWord"), QStringLiteral("메시지")}});
        auto *page = qobject_cast<SearchMessageDetail *>(f.navigator->topPage());
        QVERIFY(page);
        QCoreApplication::processEvents();
        SearchMessageDetailController *c = page->controller();
        // The hits come with the rows, and the arrow is pressed before the list has laid them out.
        c->messageList.rows.update([](QList<marvik::data::MessageData> &rows) { rows = searchedRoom(80); });
        c->hitList.set({4, 77});
        c->hitIndex.set(1);
        PagedListView *list = page->bubbleList();
        QTest::mouseClick(page->upArrow(), Qt::LeftButton);
        QCOMPARE(c->hitIndex(), 0);
        const std::optional<int> row = c->getIndex(4);
        QVERIFY(row);
        QTRY_VERIFY(inView(list, *row));
        QTest::qWait(SearchMessageDetail::scrollMs * 3);
        QVERIFY(inView(list, *row));
    }

    // The settings tab pulled three times keeps its width, the rows filling the list's width.
    void pullsKeepTheWidth() {
        SettingFixture f(*ca);
        QVERIFY(f.signIn(false));
        QPointer<PageSetting> page = new PageSetting(f.firstPage);
        page->resize(324, 561);
        page->show();
        QVERIFY(f.api.server->waitForRequests(int(f.api.server->requests().size()) + 1));
        QVERIFY(f.api.settle());
        QCoreApplication::processEvents();
        QWidget *row = page->row(QStringLiteral("rowPoint"));
        QVERIFY(row);
        const int width = row->width();
        for (int pull = 0; pull < 3; ++pull) {
            const int asked = int(f.api.server->requests().size());
            pullDown(page->row(QStringLiteral("rowPoint")),
                     DesignUnits::h(PagedListView::pullThreshold) * 2.0);
            QVERIFY(f.api.server->waitForRequests(asked + 1));
            QVERIFY(f.api.settle());
            QTRY_COMPARE(page->row(QStringLiteral("rowPoint"))->width(), width);
        }
        delete page;
    }

    // A screen whose load failed takes no input: its controls show disabled, "완료" sends nothing
    // (it loads again), and once a load succeeds they take input.
    void failedLoadDisablesTheForm_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // the controls loaded from the server
        QTest::newRow("working hours") << "working hours"
                                       << "/call/possible-setting"
                                       << "settingEditBody";
        QTest::newRow("absence") << "absence"
                                 << "/call/absence-setting"
                                 << "settingEditBody";
        QTest::newRow("ringback") << "ringback"
                                  << "/call/coloring-setting"
                                  << "settingEditBody";
        QTest::newRow("PC options") << "PC options"
                                    << "/user/pc-setting"
                                    << "pcSettingBody";
    }
    void failedLoadDisablesTheForm() {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        QFETCH(QString, body);
        SettingFixture f(*ca);
        QVERIFY(f.signIn(false));
        f.api.server->scriptOnce(
            "GET", path,
            Reply::envelope(QStringLiteral("500"), QStringLiteral("잠시 후 다시 시도해주세요.")));
        QWidget *done = nullptr;
        if (screen == QLatin1String("working hours")) {
            CallPossible::open();
            done = qobject_cast<CallPossible *>(f.navigator->topPage())->saveButton();
        } else if (screen == QLatin1String("absence")) {
            Absense::open();
            done = qobject_cast<Absense *>(f.navigator->topPage())->saveButton();
        } else if (screen == QLatin1String("ringback")) {
            Coloring::open();
            done = qobject_cast<Coloring *>(f.navigator->topPage())->saveButton();
        } else {
            Get::remove<PCSettingController>();
            auto *page = new PCSetting;
            f.navigator->push(page);
            done = page->saveButton();
        }
        // The load itself, then its failure: "완료" before that does nothing.
        QTRY_VERIFY(!f.api.server->requestsTo(path).isEmpty());
        QVERIFY(f.api.settle());
        while (f.navigator->dialogCount())
            f.navigator->pop();
        QWidget *form = f.navigator->topPage()->findChild<QWidget *>(body);
        QVERIFY(form);
        QVERIFY(!form->isEnabled());
        for (QWidget *control : form->findChildren<QWidget *>())
            QVERIFY(!control->isEnabled());

        f.api.server->clearRequests();
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!f.api.server->requestsTo(path).isEmpty());
        QVERIFY(f.api.settle());
        for (const auto &r : f.api.server->requests())
            QCOMPARE(r.method, QByteArray("GET"));
        // That load succeeded: the form takes input again.
        QTRY_VERIFY(form->isEnabled());
    }
};

QTEST_MAIN(TstBackfocusLists)
#include "tst_backfocus_lists.moc"
