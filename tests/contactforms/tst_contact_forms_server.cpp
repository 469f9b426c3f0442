// The contact forms on the real REST client against the seeded stand-in: the requests as the
// server receives them, the refresh after a save, the detail's reload, one change at a time, and
// the group chooser with its new-group row.
#include "form_support.h"
#include "recordings_fixture.h"
#include "type_keys.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/widgets/design_units.h"
#include "gallery.h"
#include "seeded_service.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_detail_renew.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/address_openers.h"
#include "ui/address/group_list_popup_with_add.h"
#include "ui/address/normal_contact_form.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/custom_text_field.h"
#include "ui/mainpage/page_address_controller.h"

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace forms;
using namespace std::chrono_literals;

namespace {

// A new card is posted to this path itself. A change is a PUT with two more numbers appended, the
// last one being the card's contactSeq, as in /303/403 for card 403.
const QString generalPath = QStringLiteral("/contact/personal-general/101");
const QString studentPath = QStringLiteral("/contact/personal-student/101");
// Creating a group is a POST here, so an empty list of them shows that the chooser took an
// existing row.
const QString groupPath = QStringLiteral("/contact/group/101");

} // namespace

// Each test opens the real forms on the fixture's navigator, drives them by taps, typed keys or
// their controllers, and then checks two sides: what the pages show and which requests the server
// recorded. Qt Test runs init and cleanup around every data row, so each row gets its own fixture
// and an emptied request record and may count requests exactly.
class TstContactFormsServer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from *ca in init and declared after ca, so it can't outlive it even if cleanup did not
    // run.
    std::unique_ptr<RecordingsFixture> f;

    Navigator &nav() { return f->navigator; }
    ApiFixture &api() { return f->api; }
    // A path alone does not tell what was asked of it, so tests count by method as well. The order
    // is the one the server lists the requests in.
    QList<RecordedRequest> to(const QString &path, const QByteArray &method) const {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : f->api.server->requestsTo(path))
            if (r.method == method)
                out << r;
        return out;
    }
    // The navigator gets the page, so the returned pointer is for use while the page is on the
    // stack. onResult goes along to receive the value the page closes with. Processing events once
    // lets the page's posted work run before a test touches its fields.
    template <class P> P *open(const QVariantMap &arguments = {}, ResultCallback onResult = {}) {
        auto *page = new P(arguments);
        nav().push(page, std::move(onResult));
        QCoreApplication::processEvents();
        return page;
    }
    // The detail of a seeded card, loaded, with its modification form above it.
    AddressDetailRenewController *openDetail(qint64 contactSeq) {
        auto *detail = new AddressDetailRenew(
            {{QStringLiteral("contactSeq"), contactSeq}, {QStringLiteral("isModify"), true}});
        nav().push(detail);
        // The QTRY macros leave their function with a plain return on failure, which a function
        // returning a pointer does not allow. The lambda gives the macro a void function to leave.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(detail->controller()->isLoaded(), 10000); }();
        return detail->controller();
    }
    // Polls because the popup comes only after the server has answered. If another message stands
    // there for the whole ten seconds, the macro returns before the confirm button is pressed.
    void confirmSaved(const QString &message) {
        QTRY_COMPARE_WITH_TIMEOUT(messageOf(nav().topDialog()), message, 10000);
        press(nav(), "popupConfirm");
    }
    // Waits for the controller first and then for its rows, since the rows can't be read through a
    // null pointer. The events processed afterwards let the popup build the row widgets that
    // chooserRows looks for.
    void chooserLoaded() {
        showGroupListPopupWithAdd();
        QTRY_VERIFY_WITH_TIMEOUT(Get::existing<GroupListPopupWithAddController>() &&
                                     !Get::existing<GroupListPopupWithAddController>()->groupList().isEmpty(),
                                 10000);
        QCoreApplication::processEvents();
    }
    // Gives the rows in the order findChildren meets them. Tests use an index from groupList on
    // this list, so the two have to run in step.
    QList<CInkWell *> chooserRows() const {
        QWidget *dialog = f->navigator.topDialog();
        QList<CInkWell *> rows;
        // Rows of an earlier redraw may still wait for their deletion.
        for (CInkWell *row : dialog->findChildren<CInkWell *>(QStringLiteral("groupWithAddTap")))
            if (row->isVisibleTo(dialog))
                rows << row;
        return rows;
    }
    // The index serves groupList and chooserRows alike. A name the list lacks gives -1, and the
    // callers index with the result directly, so ask only for names that the seeded groups hold.
    qsizetype rowNamed(const QString &name) const {
        const auto rows = Get::existing<GroupListPopupWithAddController>()->groupList();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].groupName == name)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        // Sizes in design units scale with this screen size, so it is fixed once, before any page
        // is built.
        DesignUnits::update(QSize(324, 720));
    }
    void init() {
        f = std::make_unique<RecordingsFixture>(*ca);
        // Drops whatever was recorded while the fixture was built, so that the first request a
        // test finds is its own.
        api().server->clearRequests();
    }
    void cleanup() {
        // Settling needs the fixture alive, so it has to come before the reset.
        api().settle();
        f.reset();
    }

    void addNormalRequest_data() {
        // Both 0 and -1 stand for no group; of these cases only 203 may put groupSeq into the
        // request.
        QTest::addColumn<qint64>("groupSeq");
        QTest::addColumn<bool>("tabOpen");
        QTest::newRow("no group, tab never opened") << qint64(0) << false;
        QTest::newRow("group -1, tab open") << qint64(-1) << true;
        QTest::newRow("group 203, tab open") << qint64(203) << true;
    }
    void addNormalRequest() {
        QFETCH(qint64, groupSeq);
        QFETCH(bool, tabOpen);
        // Waiting for the tab's first rows makes sure that the new card, when it appears later,
        // comes from the refresh after the save and not from a first load still under way.
        if (tabOpen) {
            PageAddressController::arrive();
            QTRY_VERIFY_WITH_TIMEOUT(!Get::existing<PageAddressController>()->list.rows().isEmpty(), 10000);
        }
        // The callback writes here by reference, so the variable has to be in place before the
        // page opens.
        QVariant result;
        auto *page = open<AddressAddNormal>({}, [&](const QVariant &r) { result = r; });
        // The text goes through the editor key by key, so the field's own input handling takes
        // part, and the hyphens of the number below reach the form as a user would enter them.
        typeKeys(page->fields().name->editor(), QStringLiteral("새 연락처"));
        typeKeys(page->fields().etc->editor(), QStringLiteral("070-1234-5678"));
        page->controller()->setGroup(
            NormalContactForm::groupOf(groupSeq, QStringLiteral("g"), QStringLiteral("GENERAL")));
        tap(page->findChild<QWidget *>(QStringLiteral("contactFormButton"))->findChild<CInkWell *>());
        confirmSaved(QStringLiteral("정상적으로 등록되었습니다."));
        QTRY_COMPARE(result, QVariant(QStringLiteral("success")));
        const auto posts = to(generalPath, "POST");
        QCOMPARE(posts.size(), qsizetype(1));
        // These five are sent even when their field was left empty, and the comparison also fixes
        // their order. groupSeq is the one key that is left out altogether when there is no group.
        QStringList keys{QStringLiteral("contactName"), QStringLiteral("contactMobile"),
                         QStringLiteral("homeMobile"), QStringLiteral("companyMobile"),
                         QStringLiteral("etcMobile")};
        if (groupSeq > 0)
            keys << QStringLiteral("groupSeq");
        QCOMPARE(posts[0].queryKeys(), keys);
        // The hyphens are gone by the time the number is sent.
        QCOMPARE(posts[0].queryValue(QStringLiteral("etcMobile")), QStringLiteral("07012345678"));
        QCOMPARE(posts[0].queryValue(QStringLiteral("contactMobile")), QString());
        if (groupSeq > 0)
            QCOMPARE(posts[0].queryValue(QStringLiteral("groupSeq")), QStringLiteral("203"));
        if (!tabOpen) {
            // A save must not bring the tab's controller into being just to refresh it.
            QVERIFY(!Get::isRegistered<PageAddressController>());
            return;
        }
        // The new card in the tab.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(Get::existing<PageAddressController>()->list.rows().begin(),
                        Get::existing<PageAddressController>()->list.rows().end(),
                        [](const AddressData &c) { return c.contactName == QStringLiteral("새 연락처"); }),
            10000);
    }

    // Without clazzInfo the student is saved as PERSONAL, with a class as SCHOOL. The class text
    // itself is not among the keys of the request.
    void addStudentRequest_data() {
        QTest::addColumn<QString>("clazzInfo");
        QTest::addColumn<QString>("section");
        QTest::newRow("personal") << QString() << "PERSONAL";
        QTest::newRow("class") << QStringLiteral("1학년 3반") << "SCHOOL";
    }
    void addStudentRequest() {
        QFETCH(QString, clazzInfo);
        QFETCH(QString, section);
        QVariantMap arguments{{QStringLiteral("phoneNumber"), QStringLiteral("010-2222-3333")}};
        if (!clazzInfo.isEmpty())
            arguments.insert(QStringLiteral("clazzInfo"), clazzInfo);
        auto *page = open<AddressAddStudent>(arguments);
        page->controller()->name.set(QStringLiteral("새 학생"));
        tap(page->findChild<QWidget *>(QStringLiteral("contactFormButton"))->findChild<CInkWell *>());
        confirmSaved(QStringLiteral("정상적으로 등록되었습니다."));
        const auto posts = to(studentPath, "POST");
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(posts[0].queryKeys(),
                 QStringList({QStringLiteral("contactName"), QStringLiteral("contactMobile"),
                              QStringLiteral("guardian1Mobile"), QStringLiteral("guardian2Mobile"),
                              QStringLiteral("guardian1NickName"), QStringLiteral("guardian2NickName"),
                              QStringLiteral("groupSection")}));
        QCOMPARE(posts[0].queryValue(QStringLiteral("contactMobile")), QStringLiteral("01022223333"));
        // The test types no name for the guardian, so this is the form's own default going out.
        QCOMPARE(posts[0].queryValue(QStringLiteral("guardian1NickName")), QStringLiteral("보호자1"));
        QCOMPARE(posts[0].queryValue(QStringLiteral("groupSection")), section);
        QVERIFY(!Get::isRegistered<PageAddressController>());
    }

    void modifyGeneralShowsTheServersCard() {
        AddressDetailRenewController *detail = openDetail(403);
        // The arguments are made from the address the detail has loaded, so the form starts from
        // the server's values.
        auto *page = open<AddressModifyNormal>(AddressOpeners::modifyNormalArguments(detail->address()));
        QCOMPARE(page->fields().mobile->text(), QStringLiteral("01034560001"));
        QCOMPARE(page->fields().company->text(), QStringLiteral("0212345678"));
        page->fields().name->setText(QStringLiteral("박지훈 선생님"));
        tap(page->findChild<QWidget *>(QStringLiteral("contactFormButton"))->findChild<CInkWell *>());
        confirmSaved(QStringLiteral("정상적으로 수정되었습니다."));
        QTRY_COMPARE(nav().topPage(), nav().pageAt(nav().depth() - 1));
        const auto puts = to(generalPath + QStringLiteral("/303/403"), "PUT");
        QCOMPARE(puts.size(), qsizetype(1));
        QCOMPARE(puts[0].queryKeys(),
                 QStringList({QStringLiteral("contactName"), QStringLiteral("contactMobile"),
                              QStringLiteral("homeMobile"), QStringLiteral("companyMobile"),
                              QStringLiteral("etcMobile"), QStringLiteral("groupSeq")}));
        // The test does not touch the group, so this shows that changing the name carries the old
        // group along instead of clearing it.
        QCOMPARE(puts[0].queryValue(QStringLiteral("groupSeq")), QStringLiteral("203"));
        QTRY_COMPARE_WITH_TIMEOUT(detail->address().contactName.value_or(QString()),
                                  QStringLiteral("박지훈 선생님"), 10000);
        // Only registered lists refresh: the tab was never opened.
        QVERIFY(!Get::isRegistered<PageAddressController>());
    }

    void saveWithoutResultDataReloadsTheDetail() {
        AddressDetailRenewController *detail = openDetail(405);
        // The handler lets the seeded service carry out the change for real and then replaces the
        // body with a success that holds no card. The new name can then reach the detail only from
        // the server, by another load.
        api().server->scriptHandler(
            "PUT", generalPath + QStringLiteral("/305/405"), [this](const RecordedRequest &r) {
                Reply reply = api().server->seededService()->handle(r);
                reply.body = QByteArrayLiteral("{\"resultCode\":\"000\",\"resultMessage\":\"\"}");
                return reply;
            });
        auto *page = open<AddressModifyNormal>(AddressOpeners::modifyNormalArguments(detail->address()));
        page->fields().name->setText(QStringLiteral("정하은2"));
        page->controller()->modify();
        confirmSaved(QStringLiteral("정상적으로 수정되었습니다."));
        QTRY_COMPARE_WITH_TIMEOUT(detail->address().contactName.value_or(QString()),
                                  QStringLiteral("정하은2"), 10000);
        // The reload must stay with the same contact.
        QCOMPARE(detail->contactSeq, qint64(405));
    }

    void modifyStudentOnePutAtATimeAndTabFirst() {
        AddressDetailRenewController *detail = openDetail(407);
        api().server->scriptHandler("PUT", studentPath + QStringLiteral("/307/407"),
                                    [this](const RecordedRequest &r) {
                                        Reply reply = api().server->seededService()->handle(r);
                                        // Holding the answer back for 1200 ms keeps the first PUT
                                        // open while the second tap arrives. With a quick answer
                                        // the second tap could fall after the save and would prove
                                        // nothing.
                                        reply.delay = 1200ms;
                                        return reply;
                                    });
        auto *page =
            open<AddressModifyStudent>({{QStringLiteral("address"), QVariant::fromValue(detail->address())}});
        QCOMPARE(page->fields().guardian1NickName->text(), QStringLiteral("할머니"));
        page->controller()->guardian2Mobile.set(QStringLiteral("01099998888"));
        QWidget *button =
            page->findChild<QWidget *>(QStringLiteral("contactFormButton"))->findChild<CInkWell *>();
        tap(button);
        tap(button);
        confirmSaved(QStringLiteral("정상적으로 수정되었습니다."));
        // A second PUT would need time to arrive, so the count is taken after a pause.
        QTest::qWait(300);
        const auto puts = to(studentPath + QStringLiteral("/307/407"), "PUT");
        QCOMPARE(puts.size(), qsizetype(1));
        // Unlike the POST for a new student, a change sends no groupSection.
        QCOMPARE(puts[0].queryKeys(),
                 QStringList({QStringLiteral("contactName"), QStringLiteral("contactMobile"),
                              QStringLiteral("guardian1Mobile"), QStringLiteral("guardian2Mobile"),
                              QStringLiteral("guardian1NickName"), QStringLiteral("guardian2NickName")}));
        QCOMPARE(puts[0].queryValue(QStringLiteral("guardian1NickName")), QStringLiteral("할머니"));
        // The tab's controller is made and loads its first page; the detail shows the server's card.
        QTRY_VERIFY_WITH_TIMEOUT(Get::existing<PageAddressController>() &&
                                     !Get::existing<PageAddressController>()->list.rows().isEmpty(),
                                 10000);
        // Waits for the number added above: with the second guardian's, the detail lists three.
        QTRY_COMPARE_WITH_TIMEOUT(detail->mobileList().size(), qsizetype(3), 10000);
        QCOMPARE(nav().dialogCount(), 0);
    }

    void groupChooserPreselectsAndIgnoresDisabledRows() {
        // The page's current group, 203 here, is the one the chooser has to mark when it opens.
        auto *page = open<AddressModifyNormal>(
            {{QStringLiteral("address"), QVariant::fromValue(card("박지훈", {}, 303, 403))},
             {QStringLiteral("groupName"), QStringLiteral("학부모 상담")},
             {QStringLiteral("groupSeq"), qint64(203)},
             {QStringLiteral("groupType"), QStringLiteral("GENERAL")}});
        chooserLoaded();
        auto *c = Get::existing<GroupListPopupWithAddController>();
        const qsizetype chosen = rowNamed(QStringLiteral("학부모 상담"));
        QVERIFY(c->groupList()[chosen].isSelected);
        QCOMPARE(c->groupList().last().groupName.value_or(QString()), QStringLiteral("새 그룹 추가"));
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_group_chooser")));
        // The dialog grew with the rows that came after it showed: 20 units from the window's
        // sides, every row and the new group's name input in view.
        QWidget *dialog = f->navigator.topDialog();
        QTRY_COMPARE(dialog->width(), nav().width() - 2 * DesignUnits::w(20));
        auto *input = dialog->findChild<QWidget *>(QStringLiteral("groupWithAddName"));
        QVERIFY(input);
        QTRY_VERIFY(dialog->rect().contains(input->mapTo(dialog, input->rect().bottomRight())));
        // One visible widget for each list row is what makes it right to use a groupList index on
        // chooserRows below.
        QCOMPARE(chooserRows().size(), c->groupList().size());
        const qsizetype disabled = rowNamed(QStringLiteral("1학년 3반 학생"));
        QVERIFY(c->groupList()[disabled].isDisabled);
        // The tap must neither select the disabled row nor take the mark from the row chosen
        // before, hence the two checks.
        tap(chooserRows()[disabled]);
        QVERIFY(!c->groupList()[disabled].isSelected);
        QVERIFY(c->groupList()[chosen].isSelected);
        // An existing row chosen with a name typed: the row is taken, nothing is created.
        const qsizetype other = rowNamed(QStringLiteral("동료 교사"));
        tap(chooserRows()[other]);
        c->groupName.set(QStringLiteral("무시될 이름"));
        tap(nav()
                .topDialog()
                ->findChild<QWidget *>(QStringLiteral("groupListWithAddDone"))
                ->findChild<CInkWell *>());
        QTRY_COMPARE(nav().dialogCount(), 0);
        QCOMPARE(page->controller()->currentGroup().groupSeq, qint64(204));
        QCOMPARE(page->fields().group->text(), QStringLiteral("동료 교사"));
        QVERIFY(to(groupPath, "POST").isEmpty());
        // The next opening starts afresh.
        chooserLoaded();
        QVERIFY(Get::existing<GroupListPopupWithAddController>()->groupName().isEmpty());
        // No group was created in between, so the index still fits. The mark now follows the group
        // just taken, 204, and no longer 203.
        QVERIFY(Get::existing<GroupListPopupWithAddController>()->groupList()[other].isSelected);
    }

    void groupChooserNewGroup_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("created");
        // The blanks count as typed text in the field but must be gone from the request.
        QTest::newRow("blanks around") << "  새 모임  " << true;
        QTest::newRow("rejected duplicate") << "동료 교사" << false;
    }
    void groupChooserNewGroup() {
        QFETCH(QString, typed);
        QFETCH(bool, created);
        auto *page = open<AddressAddNormal>();
        chooserLoaded();
        auto *c = Get::existing<GroupListPopupWithAddController>();
        // The row for a new group stands last, and it has to be selected for the typed name to
        // matter.
        tap(chooserRows().last());
        auto *input = nav().topDialog()->findChild<CustomTextField *>(QStringLiteral("groupWithAddName"));
        QVERIFY(input);
        typeKeys(input->editor(), typed);
        // The controller keeps the text exactly as typed; trimming shows only in the request
        // checked below.
        QCOMPARE(c->groupName(), typed);
        // Kept for a comparison after the refusal's popup has come and gone: the chooser must
        // still be open as the same dialog.
        QWidget *dialog = nav().topDialog();
        tap(dialog->findChild<QWidget *>(QStringLiteral("groupListWithAddDone"))->findChild<CInkWell *>());
        QTRY_COMPARE_WITH_TIMEOUT(to(groupPath, "POST").size(), qsizetype(1), 10000);
        QCOMPARE(to(groupPath, "POST")[0].queryValue(QStringLiteral("groupName")), typed.trimmed());
        if (created) {
            QTRY_COMPARE_WITH_TIMEOUT(nav().dialogCount(), 0, 10000);
            QCOMPARE(page->fields().group->text(), QStringLiteral("새 모임"));
            // The server numbers the new group, so the test asks only for a positive value.
            QVERIFY(page->controller()->currentGroup().groupSeq > 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(messageOf(nav().topDialog()), QStringLiteral("이미 있는 그룹명입니다."),
                                      10000);
            press(nav(), "popupConfirm");
            QTRY_COMPARE(nav().topDialog(), dialog);
            // A refused name must leave the form without a group.
            QCOMPARE(page->controller()->currentGroup().groupSeq, qint64(0));
        }
    }
};

QTEST_MAIN(TstContactFormsServer)
#include "tst_contact_forms_server.moc"
