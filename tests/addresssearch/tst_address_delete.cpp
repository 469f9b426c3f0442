// The contact delete screen on the real REST client against the seeded stand-in: ticks that
// outlive a search, grey rows, the empty selection, and what follows a delete.
#include "address_search_fixture.h"
#include "gallery.h"
#include "scoped.h"

#include "core/widgets/design_units.h"
#include "ui/address/address_delete.h"
#include "ui/address/address_delete_controller.h"
#include "ui/address/address_services.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_services.h"

#include <QLineEdit>

using namespace marvik::sandbox;
using namespace marvik::data;

// Opens the contact delete screen for each test, types into its search field, taps rows and the
// delete button, and then reads the requests, the controller's selection and the button's label.
// The hooks that would refresh other screens are replaced before the screen opens and write their
// names into one list, which shows their order. Rows are built anew by each search, so a test
// waits for the reply before it touches a row. The selection lives in the controller and not in
// the rows.
class TstAddressDelete : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AddressSearchFixture> f;
    // Held by pointer because the replaced hooks have to last from init() to cleanup(), longer
    // than one function's scope.
    std::unique_ptr<Scoped<AddressServices>> hooks;
    std::unique_ptr<Scoped<MessageServices>> messageHooks;
    QStringList refreshed;

    // Looked up afresh on each call, and null while another page is on top; the helpers below need
    // the delete screen there.
    AddressDelete *page() const { return qobject_cast<AddressDelete *>(f->navigator().topPage()); }
    AddressDeleteController *controller() const { return page()->controller(); }
    QLineEdit *edit() const { return qobject_cast<QLineEdit *>(page()->field()->editor()); }
    QList<RecordedRequest> deletes() const {
        QList<RecordedRequest> found;
        // Goes by method as well as path, so another kind of request to the same path does not
        // count as a delete.
        for (const RecordedRequest &r : f->server().requestsTo(QStringLiteral("/contact/101")))
            if (r.method == "DELETE")
                found << r;
        return found;
    }
    void searchFor(const QString &text) {
        const int before = int(f->searches().size());
        // Replacing the selected text in one insert changes the field once, so exactly one more
        // search is expected. The retrying check bridges the wait between typing and sending.
        edit()->selectAll();
        edit()->insert(text);
        QTRY_COMPARE(f->searches().size(), before + 1);
        QVERIFY(f->settle());
    }
    QWidget *row(int index) const {
        QWidget *built = page()->listView()->rowWidget(index);
        // Null when the list has built no widget for the index; tap() then fails its check.
        return built ? built->findChild<QWidget *>(QStringLiteral("itemAddressCheckTap")) : nullptr;
    }
    bool rowTicked(int index) const {
        return page()->listView()->rowWidget(index)->property("checked").toBool();
    }
    // Toggles: a second tick on the same row takes the first one back.
    void tick(int index) {
        AddressSearchFixture::tap(row(index));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        f = std::make_unique<AddressSearchFixture>(*ca);
        refreshed.clear();
        // Starts from a copy of the current hooks, so that those not replaced here stay as they
        // are.
        AddressServices set = AddressServices::instance();
        set.refreshGroupDetail = [this] { refreshed << QStringLiteral("groupDetail"); };
        set.refreshGroupManage = [this] { refreshed << QStringLiteral("groupManage"); };
        hooks = std::make_unique<Scoped<AddressServices>>(std::move(set));
        MessageServices messages = MessageServices::instance();
        messages.initMessageList = [this] { refreshed << QStringLiteral("messageList"); };
        messageHooks = std::make_unique<Scoped<MessageServices>>(std::move(messages));
        AddressDelete::open();
        QVERIFY(page());
        // The first page goes out once the screen is shown.
        QTRY_COMPARE(f->searches().size(), 1);
        QVERIFY(f->settle());
    }
    void cleanup() {
        f->settle();
        // The fixture goes first, while the replaced hooks are still in place for anything its
        // screens call on the way out.
        f.reset();
        messageHooks.reset();
        hooks.reset();
    }

    void firstHundredOnlyAndGreyRowsDoNotTick() {
        QCOMPARE(f->searchedKeywords(), QStringList{QString()});
        QCOMPARE(controller()->addressList.rows().size(), 100);
        page()->listView()->scrollToEnd();
        QVERIFY(f->settle());
        // All 236 cards match the empty keyword, yet scrolling to the end asks for no second page
        // on this screen.
        QCOMPARE(f->searches().size(), 1);

        searchFor(QStringLiteral("김민준"));
        QCOMPARE(controller()->addressList.rows().size(), 1);
        QVERIFY(controller()->addressList.rows().first().isDisabled);
        auto *name =
            page()->listView()->rowWidget(0)->findChild<CustomText *>(QStringLiteral("itemAddressCheckName"));
        QCOMPARE(name->style().fontColor, QColor(0xFF888888));
        // The tap reaches the grey row but must change neither the selection nor the row's mark.
        tick(0);
        QVERIFY(controller()->selectedList().isEmpty());
        QVERIFY(!rowTicked(0));

        searchFor(QStringLiteral("최수아"));
        tick(0);
        QCOMPARE(controller()->selectedList(), QList<qint64>{304});
        tick(0);
        QVERIFY(controller()->selectedList().isEmpty());
        QCOMPARE(page()->deleteButton()->label(), QStringLiteral("삭제"));
    }

    // With nothing ticked the button sends no request and raises no message either.
    void emptySelectionSendsNothing() {
        AddressSearchFixture::tap(page()->deleteButton()->tapArea());
        QVERIFY(f->settle());
        QVERIFY(deletes().isEmpty());
        QVERIFY(!f->navigator().topDialog());
    }

    void hiddenTicksCountAndAreDeletedThenTheListFollowsTheField() {
        searchFor(QStringLiteral("최수아"));
        tick(0);
        searchFor(QStringLiteral("박지훈"));
        tick(0);
        // The label counts the selection, not the visible rows: the first ticked card is no longer
        // in the list here.
        QCOMPARE(page()->deleteButton()->label(), QStringLiteral("삭제(2개 선택)"));
        searchFor(QStringLiteral("없는이름"));
        QVERIFY(page()->listView()->emptyText()->isVisible());
        QCOMPARE(page()->listView()->emptyText()->text(),
                 QStringLiteral("검색조건에 맞는 연락처가 없습니다."));
        QCOMPARE(page()->deleteButton()->label(), QStringLiteral("삭제(2개 선택)"));
        searchFor(QStringLiteral("최수아"));
        // The row was built anew by this search, so its mark has to come from the selection.
        QVERIFY(rowTicked(0));

        searchFor(QStringLiteral("홍길동 00"));
        const int before = int(f->searches().size());
        AddressSearchFixture::tap(page()->deleteButton()->tapArea());
        QVERIFY(f->settle());
        QCOMPARE(deletes().size(), 1);
        // The numbers go out in the order they were ticked, 304 before 303, although neither card
        // is in the list at that moment.
        QCOMPARE(deletes().first().body, QByteArray(R"({"clazzSeq":[304,303]})"));
        QCOMPARE(refreshed, (QStringList{QStringLiteral("groupDetail"), QStringLiteral("groupManage"),
                                         QStringLiteral("messageList")}));
        // The success reloads the list at once, whatever closes its message.
        QCOMPARE(f->searches().size(), before + 1);
        auto *popup = qobject_cast<CommonPopup *>(f->navigator().topDialog());
        QVERIFY(popup);
        AddressSearchFixture::tap(popup->findChild<QWidget *>(QStringLiteral("popupConfirm")));
        QTRY_VERIFY(!f->navigator().topDialog());
        QVERIFY(f->settle());
        // Closing the message must not load the list a second time.
        QCOMPARE(f->searches().size(), before + 1);
        // The field still shows its text, and the list is the field's.
        QCOMPARE(page()->field()->text(), QStringLiteral("홍길동 00"));
        QCOMPARE(f->searchedKeywords().last(), QStringLiteral("홍길동 00"));
        // Of the names 001 to 230, the text matches 001 to 009.
        QCOMPARE(controller()->addressList.rows().size(), 9);
        QVERIFY(controller()->selectedList().isEmpty());
        QCOMPARE(page()->deleteButton()->label(), QStringLiteral("삭제"));
        // Asks the server again for a deleted card, which shows that it is gone there and not just
        // from the screen.
        searchFor(QStringLiteral("최수아"));
        QVERIFY(controller()->addressList.rows().isEmpty());
    }

    void gallery() {
        // A short text that leaves enough rows to tick two of them for the picture.
        searchFor(QStringLiteral("0"));
        tick(2);
        tick(3);
        QVERIFY(gallery::save(&f->navigator(), QStringLiteral("address_delete")));
    }
};

QTEST_MAIN(TstAddressDelete)
#include "tst_address_delete.moc"
