// Gallery shots of the group screens on the seeded stand-in: the group list, the new group, a
// detail with its menu open, the edit screen after a removal, add-members with grey and ticked
// rows, and the delete screen with its option popup.
#include "gallery.h"
#include "group_fixture.h"
#include "type_keys.h"

#include "core/widgets/design_units.h"
#include "ui/address/group/group_add.h"
#include "ui/address/group/group_delete.h"
#include "ui/address/group/group_delete_controller.h"
#include "ui/address/group/group_edit.h"
#include "ui/address/group/group_edit_controller.h"
#include "ui/address/group/group_member_add.h"
#include "ui/address/group/group_member_add_controller.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/popup_menu_controller.h"

#include <QLineEdit>

// Walks the real screens against the seeded server and saves a picture at each stop. One fixture
// serves the whole run, so the first two tests end with closeScreens() to hand the next one a bare
// navigator, while the last leaves its popup for the fixture's destructor.
class TstGroupsGallery : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from *ca and declared after it, so it is also destroyed before it.
    std::unique_ptr<GroupFixture> f;

    // QVERIFY returns from this helper only. A shot that cannot be saved marks the test as failed,
    // but the calling test goes on to its next step.
    void shot(const QString &name) { QVERIFY(gallery::save(&f->navigator, name)); }

private Q_SLOTS:
    void initTestCase() {
        // The check comes before *ca is used below; if it fails, Qt Test skips the test functions,
        // so none of them sees an empty f.
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
        f = std::make_unique<GroupFixture>(*ca);
    }
    void cleanupTestCase() {
        // The fixture goes first, since its destructor still closes open dialogs; the registry is
        // emptied only after that.
        f.reset();
        Get::reset();
    }

    void groupList() {
        // openManage() returns null when the page does not open or no groups arrive within its
        // ten-second wait.
        QVERIFY(f->openManage());
        shot(QStringLiteral("group_manage"));
        GroupFixture::tap(f->navigator.findChild<CInkWell *>(QStringLiteral("groupManageAdd")));
        auto *add = f->top<GroupAdd>();
        QVERIFY(add);
        shot(QStringLiteral("group_add"));
        // The focus is set before typing, so the second picture shows the field in use with the
        // name in it.
        add->nameField()->editor()->setFocus();
        typeKeys(add->nameField()->editor(), QStringLiteral("방과후 모임"));
        shot(QStringLiteral("group_add_typed"));
        f->closeScreens();
    }

    void detailWithMenu() {
        // 207 is the seeded group of 150 generated cards. openDetail() passes a null list page on
        // as null, so the single check below covers both steps.
        GroupDetail *detail = f->openDetail(f->openManage(), 207);
        QVERIFY(detail);
        shot(QStringLiteral("group_detail"));
        GroupFixture::tap(detail->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")));
        QTRY_VERIFY(detail->menuController()->isShowing());
        shot(QStringLiteral("group_detail_menu"));
        detail->menuController()->hideMenu();

        // The menu was hidden after its picture, so it is opened again and waited for; the edit
        // entry is looked up in the overlay now showing.
        GroupFixture::tap(detail->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")));
        QTRY_VERIFY(detail->menuController()->isShowing());
        GroupFixture::tap(detail->menuController()->overlay()->findChild<CInkWell *>(
            QStringLiteral("groupDetailMenuEdit")));
        auto *edit = f->top<GroupEdit>();
        QVERIFY(edit);
        // Waits for the first rows and then for the requests to settle, so that the row tapped
        // next belongs to a loaded list.
        QTRY_VERIFY(!edit->controller()->memberList.rows().isEmpty());
        QVERIFY(f->api.settle());
        // Index 1 is the second member.
        QWidget *row = edit->listView()->rowWidget(1);
        GroupFixture::tap(row ? row->findChild<CInkWell *>(QStringLiteral("groupEditDelete")) : nullptr);
        shot(QStringLiteral("group_edit_removed"));
        f->navigator.pop();
        // Compares the pointer and not just the page type: the same detail has to be on top again,
        // because the code below goes on using it.
        QTRY_COMPARE(f->top<GroupDetail>(), detail);

        GroupFixture::tap(detail->findChild<CInkWell *>(QStringLiteral("groupDetailAddMember")));
        auto *add = f->top<GroupMemberAdd>();
        QVERIFY(add);
        GroupMemberAddController *c = add->controller();
        QTRY_VERIFY(!c->addressList.rows().isEmpty());
        QVERIFY(f->api.settle());
        // 정하은 (no group) ticked among the grey cards of groups.
        const QList<marvik::data::AddressData> rows = c->addressList.rows();
        // Looks for the first card that is not in a group, in a copy of the rows taken after
        // loading. The break keeps it to one tick, which the pickedList() size of 1 then confirms.
        for (int i = 0; i < rows.size(); ++i)
            if (!GroupMemberAddController::isGroupMember(rows[i])) {
                QWidget *tapRow = add->listView()->rowWidget(i);
                GroupFixture::tap(tapRow ? tapRow->findChild<CInkWell *>(QStringLiteral("memberCheckTap"))
                                         : nullptr);
                break;
            }
        QCOMPARE(c->pickedList().size(), 1);
        shot(QStringLiteral("group_member_add"));
        f->closeScreens();
    }

    void deleteWithOptions() {
        GroupManage *manage = f->openManage();
        QVERIFY(manage);
        GroupFixture::tap(manage->findChild<QWidget *>(QStringLiteral("appbarDelete")));
        auto *screen = f->top<GroupDelete>();
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->groups().isEmpty());
        QVERIFY(f->api.settle());
        // Ticks the third row, so that the done button has a group to ask about.
        QWidget *row = screen->listView()->rowWidget(2);
        GroupFixture::tap(row ? row->findChild<CInkWell *>(QStringLiteral("groupCheckTap")) : nullptr);
        shot(QStringLiteral("group_delete"));
        GroupFixture::press(GroupFixture::button(screen, "groupDeleteDone"));
        // The popup is waited for because it may not be open when the press returns. No option is
        // chosen in it, so the test ends at the picture.
        QTRY_VERIFY(f->navigator.topDialog());
        shot(QStringLiteral("group_delete_options"));
    }
};

QTEST_MAIN(TstGroupsGallery)
#include "tst_groups_gallery.moc"
