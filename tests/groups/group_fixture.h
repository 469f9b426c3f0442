#pragma once

// The seeded stand-in signed in, with the group screens opened the way the teacher opens them:
// the group list from the contacts tab's hook, a group's detail by a tap on its row.
#include "address_fixture.h"

#include "core/get.h"
#include "seeded_service.h"
#include "ui/address/address_services.h"
#include "ui/address/group/group_detail.h"
#include "ui/address/group/group_manage.h"
#include "ui/address/group/group_manage_controller.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"

#include <QTest>

struct GroupFixture : AddressFixture {
    // Line 101: the seeded cards, 200 generated personal cards ("홍길동 001" on) of which the first
    // 150 are the group "생성 그룹" (207), and 150 school cards sorting ahead of all.
    static marvik::sandbox::SeedOptions seed() {
        marvik::sandbox::SeedOptions s;
        s.generatedContacts = 200;
        s.generatedGroupSize = 150;
        s.generatedSchoolContacts = 250;
        return s;
    }

    explicit GroupFixture(const TestCa &ca) : AddressFixture(ca, seed()) {}
    ~GroupFixture() {
        while (QWidget *dialog = navigator.topDialog())
            navigator.dialogOf(dialog).close();
    }

    marvik::sandbox::SandboxServer &server() { return *api.server; }
    QList<marvik::sandbox::RecordedRequest> to(const QString &path, const QByteArray &method) const {
        QList<marvik::sandbox::RecordedRequest> out;
        for (const auto &r : api.server->requestsTo(path))
            if (r.method == method)
                out << r;
        return out;
    }

    template <class P = QWidget> P *top() { return qobject_cast<P *>(navigator.topPage()); }

    QString dialogMessage() const { return topDialogMessage(navigator); }
    // Waits for a dialog with this message and presses its confirm.
    bool confirm(const QString &message) {
        if (!QTest::qWaitFor([&] { return dialogMessage() == message; }, 10000))
            return false;
        tap(navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm")));
        return true;
    }

    static void press(BottomButton *button) { tap(button ? button->tapArea() : nullptr); }
    template <class Page> static BottomButton *button(Page *page, const char *name) {
        return page ? page->template findChild<BottomButton *>(QString::fromLatin1(name)) : nullptr;
    }

    // Every screen closed and gone, with the controllers it registered.
    void closeScreens() {
        navigator.popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The group list through the contacts tab's "그룹 관리", loaded.
    GroupManage *openManage() {
        GroupManage::open();
        auto *page = top<GroupManage>();
        if (!page ||
            !QTest::qWaitFor([page] { return !page->controller()->groupDataList().isEmpty(); }, 10000))
            return nullptr;
        api.settle();
        return page;
    }

    // The detail of the group groupSeq by a tap on its row of the group list, its first page loaded.
    GroupDetail *openDetail(GroupManage *manage, qint64 groupSeq) {
        if (!manage)
            return nullptr;
        const QList<marvik::data::GroupData> groups = manage->controller()->groupDataList();
        for (int i = 0; i < groups.size(); ++i) {
            if (groups[i].groupSeq != groupSeq)
                continue;
            manage->listView()->scrollToRow(i);
            QWidget *row = manage->listView()->rowWidget(i);
            tap(row ? row->findChild<CInkWell *>(QStringLiteral("groupListTap")) : nullptr);
            auto *detail = top<GroupDetail>();
            if (!detail || !api.settle())
                return nullptr;
            return detail;
        }
        return nullptr;
    }
};
