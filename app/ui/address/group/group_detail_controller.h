#pragma once

#include "core/controller.h"
#include "ui/address/group/group_members.h"

#include <QVariantMap>

#include <optional>

// One group's members, 100 a page, its group message and its deletion.
class GroupDetailController : public Controller {
    Q_OBJECT
public:
    explicit GroupDetailController(const marvik::data::GroupData &group = {});

    SharedGroup groupData;
    PagedList<marvik::data::AddressData> memberList;
    QList<qint64> groupSeqList;
    // The option popup's last answer; "D" until one comes, so no request carries an empty flag.
    QString deleteFlag = QStringLiteral("D");

    void onInit() override;
    // Page 1 anew (also the first step of the address-book refresh).
    void init();
    // Deletes this group with deleteFlag; on success the address book is refreshed and the dialog's
    // confirm closes the screen.
    void deleteGroup();
    // "문자 보내기": loads every page still missing, then opens the conversation with all numbers.
    void groupMessage();
    bool isMessagePending() const { return m_messagePending; }

    // The conversation's arguments for these cards: the five keys of a single number, "opponents"
    // for several, nothing without numbers.
    static std::optional<QVariantMap> messageArguments(const QList<marvik::data::AddressData> &cards);

private:
    void continueGroupMessage();

    bool m_messagePending = false;
};
