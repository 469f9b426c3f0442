#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"
#include "network/data/message_data.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

// One reservation seen as a bubble, or changed: a change cancels the old reservation and posts a
// new one with the same recipients, the new text and time, and the old reservation's stored
// attachments (the "●" tail goes again behind the new text). Belongs to its screen.
class MessageReserveModifyController : public Controller {
    Q_OBJECT
public:
    using MessageData = marvik::data::MessageData;
    using ContactMobile = marvik::data::ContactMobile;

    static inline const QString resendFailedText =
        QStringLiteral("기존 예약은 취소되었고 새 예약은 등록되지 않았습니다. 다시 보내주세요.");

    explicit MessageReserveModifyController(const QVariantMap &arguments = {});

    void onInit() override;

    QString getTitle() const;
    QString getSubTitle() const;
    // From the first "●" of a reservation with attachments to the end; "" otherwise.
    QString getFileString() const;
    // The editable part of a stored content (step 8 of the opening).
    static QString editableText(const QString &content, bool hasAttachments);
    // "PERSONAL": the opener's number; otherwise the reservation's recvInfoLst; empty ones left out.
    QStringList recipientNumbers() const;

    bool isEditMode() const { return isEditing() || mode == QLatin1String("modify"); }
    // Back: from an edit entered by "수정" to the view; otherwise false (the screen closes).
    bool backToView();

    // The send button and Enter in edit mode: every check first (time, text, a number), then the
    // cancel of the old reservation and sendMessage. After a cancel whose resend failed only the
    // send runs again.
    void reserveModify();
    void sendMessage();
    // "예약취소": the confirmation, then the cancel (`closed` after the success).
    void cancelReservation();
    void infoForCallNumber();
    void showReceivers() const;
    void storeFontSize() const;

    // The day row and the reservation (always at index 1); empty without a reservation.
    QList<MessageData> messageList;
    std::optional<MessageData> reservation;
    Rx<QDateTime> reserveTime;
    QString mode;
    Rx<bool> isEditing{false};
    bool isGroup = false;
    bool showReceiverButton = false;
    qint64 contactSeq = 0;
    QString subTitle;
    QList<ContactMobile> opponents;
    QString opponentNumber;
    QString messageRoomType;

    Rx<QString> inputText;
    Rx<QString> messageKind;
    Rx<bool> isOptionShow{false};
    Rx<bool> sending{false};
    // The old reservation is gone on the server; a retry only sends.
    bool cancelled = false;
    double textSize;
    Rx<double> fontSize;
    Rx<bool> scrollEnabled{true};

Q_SIGNALS:
    // The change or the cancel went through: the screen closes.
    void closed();

private:
    void sent();
    void resendFailed();
    void reloadList() const;
    QVariantMap m_arguments;
};
