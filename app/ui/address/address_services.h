#pragma once

#include "network/data/contact_mobile.h"
#include "ui/common/run_hook.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// What the address book reaches that it cannot call itself: its popups, the screens and steps that
// controllers and the message tab's floating button reach above them, and the refresh steps of
// other screens' lists. A screen opens another screen through that screen's opener. Every hook is
// unset by default and an unset hook does nothing; the wiring sets them. Tests set their own for a
// scope.
struct AddressServices {
    using KindChosen = std::function<void(const QString &kind)>;

    // addressAddPopup with the class information, shown as a modal dialog; the choice ("STUDENT",
    // "NORMAL" or "SCHOOL") reaches onChosen.
    std::function<void(const QString &clazzInfo, KindChosen onChosen)> openKindChooser;
    // groupListPopup with its mode and room type, shown as a modal dialog; the contacts tab's
    // filter passes two empty texts.
    std::function<void(const QString &mode, const QString &roomType)> openGroupList;

    // Steps of refreshAddressBook for lists of other screens; each acts only on a registered
    // controller and creates none. GroupDetailController.init, GroupManageController.loadData; the
    // message list's step is MessageServices::initMessageList.
    std::function<void()> refreshGroupDetail;
    std::function<void()> refreshGroupManage;

    // PageMessageController.toMessageDetailToGroup: the first numbers of a group's cards and the
    // room type; it opens the group's conversation.
    std::function<void(const QList<marvik::data::ContactMobile> &numbers, const QString &roomType)>
        toMessageDetailToGroup;

    // The add forms for the conversation's controller, which waits for them ("연락처에 추가"), with
    // AddressOpeners::addArguments; onClosed gets the value the form closed with: "success" after a
    // saved contact, nothing after Back.
    using FormClosed = std::function<void(const QVariant &result)>;
    std::function<void(const QVariantMap &arguments, FormClosed onClosed)> openAddressAddNormalForResult;
    std::function<void(const QVariantMap &arguments, FormClosed onClosed)> openAddressAddStudentForResult;

    static AddressServices &instance();
};
