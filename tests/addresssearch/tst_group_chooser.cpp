// The group chooser on the real REST client against the seeded stand-in: filter mode with "전체"
// first and the tab reloaded from page 1, a fresh choice at every opening, and message mode
// collecting the first numbers of a group of more than 100 cards.
#include "address_search_fixture.h"
#include "gallery.h"
#include "scoped.h"

#include "controller/session_end.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_services.h"
#include "ui/address/dialog_group_list_controller.h"
#include "ui/mainpage/page_address_controller.h"
#include "util/preference.h"

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {
// Drives the group chooser through its widgets and checks what its rows show, what the preferences
// and the address tab hold afterwards, and which list requests reach the server. Each test runs on
// its own fixture, seeded with a generated group of 150 cards, and on a hook that records what the
// chooser hands to the message screen. The usual course is to open the chooser, tap a row, wait
// for its mark and press done. The row helpers read the widgets anew on each call, so they report
// on whichever dialog is on top at that moment.
constexpr int groupCards = 150;
constexpr qint64 generatedGroup = 207;
} // namespace

class TstGroupChooser : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressSearchFixture> f;
    std::unique_ptr<Scoped<AddressServices>> hooks;
    // One entry per call of the hook in init(): the size tells how often the chooser handed
    // numbers over, and an empty list that it handed over nothing.
    QList<QPair<QList<ContactMobile>, QString>> handed;

    QWidget *dialog() const { return f->navigator().topDialog(); }
    // Without a dialog this is an empty list, so rowTexts() and marks() are empty too; first() or
    // an index into them needs an open chooser.
    QList<CInkWell *> rows() const {
        return dialog() ? dialog()->findChildren<CInkWell *>(QStringLiteral("groupPopupItem"))
                        : QList<CInkWell *>();
    }
    QStringList rowTexts() const {
        QStringList texts;
        for (CInkWell *r : rows())
            texts << r->findChild<CustomText *>(QStringLiteral("groupPopupItemText"))->text();
        return texts;
    }
    // Walks rows() just as rowTexts() does, so an index from rowOf() fits this list as well.
    QList<bool> marks() const {
        QList<bool> checked;
        for (CInkWell *r : rows())
            checked << r->property("checked").toBool();
        return checked;
    }
    // Labels read "name (count)". Matching up to the bracket finds a group whatever its count, and
    // keeps a name from matching a longer one that begins with it. A group not offered gives -1.
    int rowOf(const QString &name) const {
        const QStringList texts = rowTexts();
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(name + QStringLiteral(" (")))
                return i;
        return -1;
    }
    // Waits for the popup and then for the fixture to settle, so callers can read the rows
    // straight away.
    void open(const QString &mode, const QString &roomType = {}) {
        AddressServices::instance().openGroupList(mode, roomType);
        QTRY_VERIFY(dialog() && dialog()->objectName() == QStringLiteral("groupListPopup"));
        QVERIFY(f->settle());
    }
    void done() { AddressSearchFixture::tap(dialog()->findChild<QWidget *>(QStringLiteral("chooserDone"))); }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        SeedOptions seed = AddressSearchFixture::seed();
        seed.generatedGroupSize = groupCards;
        f = std::make_unique<AddressSearchFixture>(*ca, seed);
        handed.clear();
        // A copy of the current services with one member replaced, so the others stay as they
        // were.
        AddressServices set = AddressServices::instance();
        set.toMessageDetailToGroup = [this](const QList<ContactMobile> &numbers, const QString &roomType) {
            handed << qMakePair(numbers, roomType);
        };
        hooks = std::make_unique<Scoped<AddressServices>>(std::move(set));
    }
    void cleanup() {
        // Pending work finishes while the fixture still exists, and the fixture goes before the
        // hooks, so the recording hook is still held while the screens are torn down.
        f->settle();
        f.reset();
        hooks.reset();
    }

    void filterModeOffersAllFirstAndReloadsTheTabFromPageOne() {
        Preference::instance().setGroupSeq(0);
        Preference::instance().setGroupName(QStringLiteral("전체"));
        PageAddressController *tab = PageAddressController::arrive();
        QVERIFY(f->settle());
        // Two further loads bring the tab to page 3, so the page 1 found after the choice can only
        // come from a reload.
        tab->list.loadNext();
        QVERIFY(f->settle());
        tab->list.loadNext();
        QVERIFY(f->settle());
        QCOMPARE(tab->list.page(), 3);

        open(QString());
        const QStringList texts = rowTexts();
        // The count is 0 although the tab itself runs to three pages: this label does not add up
        // the cards of the groups.
        QCOMPARE(texts.first(), QStringLiteral("전체 (0)"));
        QVERIFY(texts.contains(QStringLiteral("학부모 상담 (1)")));
        QVERIFY(texts.contains(QStringLiteral("생성 그룹 (%1)").arg(groupCards)));
        QVERIFY(texts.contains(QStringLiteral("1학년 3반 학생 (2)")));
        // The tab's current group starts ticked.
        QCOMPARE(marks().first(), true);
        QCOMPARE(marks().count(true), 1);

        // Drops the requests made so far. The single list request counted below is then the tab's
        // reload for the chosen group.
        f->server().clearRequests();
        AddressSearchFixture::tap(rows()[rowOf(QStringLiteral("학부모 상담"))]);
        QTRY_COMPARE(marks()[rowOf(QStringLiteral("학부모 상담"))], true);
        // Still one tick: choosing a group took the tick from "전체".
        QCOMPARE(marks().count(true), 1);
        done();
        QVERIFY(f->settle());
        QVERIFY(!dialog());
        QCOMPARE(Preference::instance().getGroupSeq(), 203);
        QCOMPARE(Preference::instance().getGroupName(), QStringLiteral("학부모 상담"));
        QCOMPARE(f->server().requestsTo(AddressSearchFixture::listPath).size(), 1);
        QCOMPARE(f->server()
                     .requestsTo(AddressSearchFixture::listPath)
                     .first()
                     .queryValue(QStringLiteral("groupSeq")),
                 QStringLiteral("203"));
        QCOMPARE(tab->list.page(), 1);
        QCOMPARE(tab->list.rows().size(), 1);
        QCOMPARE(tab->filterGroup().groupSeq, 203);

        // The current group still counts when reopened; "전체" is stored as such.
        open(QString());
        QCOMPARE(marks()[rowOf(QStringLiteral("학부모 상담"))], true);
        AddressSearchFixture::tap(rows().first());
        QTRY_COMPARE(marks().first(), true);
        done();
        QVERIFY(f->settle());
        QCOMPARE(Preference::instance().getGroupSeq(), 0);
        QCOMPARE(Preference::instance().getGroupName(), QStringLiteral("전체"));
        // Back to the unfiltered list: a full first page of 100 rows, where the chosen group had
        // left one.
        QCOMPARE(tab->list.rows().size(), 100);
        QCOMPARE(tab->list.totalPages(), 3);
    }

    // Closes the chooser by popping it, without done, after a row was ticked. The next opening
    // must show no tick, and done must then bring up the notice instead of using the old choice.
    void rowTappedAtAnEarlierOpeningDoesNotCount() {
        open(GroupListPopupController::messageMode, QStringLiteral("CONTACT"));
        QCOMPARE(marks().count(true), 0);
        AddressSearchFixture::tap(rows().first());
        QTRY_COMPARE(marks().first(), true);
        f->navigator().pop();

        open(GroupListPopupController::messageMode, QStringLiteral("CONTACT"));
        QCOMPARE(marks().count(true), 0);
        done();
        QTRY_VERIFY(f->topPopupMessage().contains(QStringLiteral("그룹을 선택해주세요.")));
        // Settling first gives a late handover the chance to show up before the list is checked
        // for being empty.
        QVERIFY(f->settle());
        QVERIFY(handed.isEmpty());
    }

    // The group's 150 cards fill one page of 100 and half of the next, so the chooser has to ask
    // twice and still hand over all 150 numbers in a single call.
    void messageModeSkipsEmptyGroupsAndCollectsEveryPage() {
        open(GroupListPopupController::messageMode, QStringLiteral("CONTACT"));
        const QStringList texts = rowTexts();
        QVERIFY(!texts.isEmpty());
        QVERIFY(!texts.first().startsWith(QStringLiteral("전체")));
        QCOMPARE(rowOf(QStringLiteral("미지정")), -1);
        f->server().clearRequests();
        AddressSearchFixture::tap(rows()[rowOf(QStringLiteral("생성 그룹"))]);
        QTRY_VERIFY(marks().contains(true));
        done();
        QTRY_COMPARE(handed.size(), 1);
        QVERIFY(!dialog());
        QCOMPARE(handed.first().second, QStringLiteral("CONTACT"));
        const QList<ContactMobile> &numbers = handed.first().first;
        QCOMPARE(numbers.size(), groupCards);
        QCOMPARE(numbers.first().contactMobile, std::optional<QString>(QStringLiteral("01070000000")));
        QCOMPARE(numbers.first().contactName, std::optional<QString>(QStringLiteral("홍길동 001")));
        QStringList pages;
        for (const RecordedRequest &r : f->server().requestsTo(AddressSearchFixture::listPath)) {
            QCOMPARE(r.queryValue(QStringLiteral("groupSeq")), QString::number(generatedGroup));
            pages << r.queryValue(QStringLiteral("page"));
        }
        // Comparing the whole list checks the order too, and that no third page is asked for: 150
        // cards end on page 2.
        QCOMPARE(pages, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }

    void cardsWithSeveralNumbersGiveTheirFirst() {
        open(GroupListPopupController::messageMode, QStringLiteral("CONTACT"));
        AddressSearchFixture::tap(rows()[rowOf(QStringLiteral("1학년 3반 학생"))]);
        QTRY_VERIFY(marks().contains(true));
        done();
        QTRY_COMPARE(handed.size(), 1);
        QStringList first;
        for (const ContactMobile &n : handed.first().first)
            first << n.contactMobile.value_or(QString());
        // The group's label counts 2 cards, so exactly two numbers may come back; a third would
        // mean that a card gave more than its first.
        QCOMPARE(first, (QStringList{QStringLiteral("01023450001"), QStringLiteral("01023450011")}));
    }

    // Popping the dialog leaves the controller registered, so its state can outlast one opening;
    // ending the session is what removes it.
    void chooserControllerLastsUntilTheSessionEnds() {
        open(QString());
        f->navigator().pop();
        QVERIFY(Get::isRegistered<GroupListPopupController>());
        SessionEnd::run();
        QVERIFY(!Get::isRegistered<GroupListPopupController>());
    }

    void gallery() {
        open(QString());
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("group_chooser_filter")));
        f->navigator().pop();
        open(GroupListPopupController::messageMode, QStringLiteral("CONTACT"));
        // Ticks the second row, so this mode needs at least two groups on offer; the picture is
        // taken only once the mark shows.
        AddressSearchFixture::tap(rows()[1]);
        QTRY_VERIFY(marks().contains(true));
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("group_chooser_message")));
    }
};

QTEST_MAIN(TstGroupChooser)
#include "tst_group_chooser.moc"
