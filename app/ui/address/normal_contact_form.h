#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"
#include "network/data/group_data.h"
#include "network/parser/record_schema.h"
#include "ui/common/edit_form_guard.h"

#include <QString>
#include <QVariantMap>

class APIController;

// The state of a normal contact's form: the five mirrored texts (numbers without "-") and the
// group shown in the group row, which the group chooser replaces.
class NormalContactForm : public Controller {
    Q_OBJECT
public:
    NormalContactForm();

    Rx<QString> name;
    Rx<QString> mobile;
    Rx<QString> home;
    Rx<QString> company;
    Rx<QString> etc;
    Rx<marvik::data::GroupData> currentGroup;
    // Records have no equality: every choice is shown.
    void setGroup(const marvik::data::GroupData &group) {
        currentGroup.update([&group](marvik::data::GroupData &shown) { shown = group; });
    }

    // "contactName", "contactMobile", "homeMobile", "companyMobile", "etcMobile", then "groupSeq"
    // only for a group other than 0 and -1.
    marvik::data::Json formMap() const;
    QString checkMessage() const;

    static marvik::data::GroupData noGroup();
    static marvik::data::GroupData groupOf(qint64 groupSeq, const QString &groupName,
                                           const QString &groupType);

    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    const QVariantMap &arguments() const { return m_arguments; }

protected:
    APIController *m_api;
    QVariantMap m_arguments;
};

// "일반 연락처 등록": prefilled from "phoneNumber"; a save reloads only a registered contacts tab.
class AddressAddNormalController : public NormalContactForm {
    Q_OBJECT
public:
    void onInit() override;
    void addNormal();
};

// "일반 연락처 수정": the card's personal numbers and its group; leaving a changed form asks first; a
// save refreshes every registered list and the detail.
class AddressModifyNormalController : public NormalContactForm {
    Q_OBJECT
public:
    AddressModifyNormalController();

    void onInit() override;
    // True when the page may be left at once; otherwise the question is up.
    bool checkData() { return m_guard.checkLeave(); }
    void modify();

    const marvik::data::AddressData &address() const { return m_address; }
    EditFormGuard &guard() { return m_guard; }

private:
    marvik::data::AddressData m_address;
    EditFormGuard m_guard;
};
