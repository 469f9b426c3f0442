#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"
#include "ui/message/message_attachments.h"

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
    // A reservation must lie more than this many whole minutes ahead.
    static constexpr int minimumLeadMinutes = 10;
    static inline const QString tooSoonText =
        QStringLiteral("현재 시간을 기준으로 10분 후의 시간을 입력하세요.");

    explicit MessageReserveSendController(const QVariantMap &arguments = {});

    // The sending time, the arguments, the recipient flags and the stored room.
    void onInit() override;
    // No room stored any more, and the message list's page 1.
    void onClose() override;

    // The present minute (seconds dropped) plus 20 minutes.
    static QDateTime defaultReserveTime(const QDateTime &now);
    // More than ten whole minutes (cut toward zero) from now to reserveTime.
    static bool isFarEnough(const QDateTime &reserveTime, const QDateTime &now);
    // "알수없음" without a list; one recipient's name (a contact) or formatted number; else
    // "단체문자(n)" for "GROUP" and "그룹문자(n)" for any other room type.
    QString getTitle() const;
    // For one recipient of the address book: its label, a blank, and the formatted number; else "".
    QString getSubTitle() const;
    // The recipients' numbers in order, empty ones left out.
    QStringList recipientNumbers() const;

    // The send button and Enter: the ten-minute rule on the clock, then sendMessage.
    void confirmSend();
    // The trimmed text with the attachments to every number, reserved for reserveTime; one send at
    // a time, and the text and attachments stay until the server has taken it (then `reserved`).
    void sendMessage();
    void infoForCallNumber();
    void makeCall(const QString &number) const;
    // The recipients dialog with this reservation's list.
    void showReceivers() const;

    QString roomId;
    // Absent when the opener gave no list.
    std::optional<QList<marvik::data::ContactMobile>> opponents;
    QString opponentNumber;
    // The opener's, else "PERSONAL" for one recipient and "GROUP" for more.
    QString messageRoomType;
    QString contactName;
    QString contactTypeDisplayName;

    Rx<QString> inputText;
    Rx<QString> messageKind;
    Rx<bool> isOptionShow{false};
    MessageAttachments attachFiles;
    Rx<qint64> contactSeq{0};
    Rx<bool> isGroup{false};
    Rx<QString> subTitle;
    Rx<bool> showAddContact{false};
    Rx<QDateTime> reserveTime;
    Rx<bool> sending{false};

Q_SIGNALS:
    // The server took the reservation (the reserved-message list, when registered, reloads).
    void reserved();

private:
    void sent();

    QVariantMap m_arguments;
};
