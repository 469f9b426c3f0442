#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The state of a new reservation: its recipients from the opener's map, the composing state and
// the sending time. Belongs to its screen; closing it brings the message list back to page 1.
class MessageReserveSendController : public Controller {
    Q_OBJECT
public:
    static constexpr int defaultLeadMinutes = 20;

    explicit MessageReserveSendController(const QVariantMap &arguments = {});

    // The sending time, the arguments, the recipient flags and the stored room.
    void onInit() override;
    // No room stored any more, and the message list's page 1.
    void onClose() override;

    // The present minute (seconds dropped) plus 20 minutes.
    static QDateTime defaultReserveTime(const QDateTime &now);
    // For one recipient of the address book: its label, a blank, and the formatted number; else "".
    QString getSubTitle() const;

    QString roomId;
    // Absent when the opener gave no list.
    std::optional<QList<marvik::data::ContactMobile>> opponents;
    QString opponentNumber;
    // The opener's, else "PERSONAL" for one recipient and "GROUP" for more.
    QString messageRoomType;
    QString contactName;
    QString contactTypeDisplayName;

    Rx<QString> messageKind;
    Rx<bool> isOptionShow{false};
    Rx<QStringList> attachFiles;
    Rx<qint64> contactSeq{0};
    Rx<bool> isGroup{false};
    Rx<QString> subTitle;
    Rx<bool> showAddContact{false};
    Rx<QDateTime> reserveTime;

private:
    QVariantMap m_arguments;
};
