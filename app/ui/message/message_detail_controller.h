#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"
#include "network/data/message_data.h"
#include "network/data/result_send_message.h"
#include "ui/common/paged_list.h"
#include "ui/message/message_attachments.h"

#include <QVariantMap>

#include <optional>

// The conversation's state: the room's rows page by page (messages newest first, a day row after
// the last message of each day, the read marker), who the conversation is with, and the header's
// texts. Made with its screen and removed with it; every opener removes a left-over one first.
class MessageDetailController : public Controller {
    Q_OBJECT
public:
    using MessageData = marvik::data::MessageData;
    using ContactMobile = marvik::data::ContactMobile;

    static inline const QString readMarkerText = QStringLiteral("여기까지 읽었습니다.");

    MessageDetailController();

    // The screen's arguments, read at onInit: "type2", "messageData", "roomId", "opponents",
    // "contactSeq", "contactName", "contactTypeDisplayName", "opponentNumber".
    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    const QVariantMap &arguments() const { return m_arguments; }

    void onInit() override;

    // Page size 100, then page 1.
    void init();
    // Page 1 of the room anew, replacing the rows (the start, and the reloads after a contact was
    // added or a message sent); nothing while roomId is empty. Later pages come through the list.
    void getMessageDetail(bool isLoadingShow = true);
    QString getTitle() const;
    QString getSubTitle() const;
    // "연락처에 추가" is offered without an opponents list for a number that is not a contact.
    void checkShowAddAddress();
    // The stored text size ("font_size") into textSize and fontSize.
    void setInitFontSize();
    // Stores fontSize as "font_size" (the pinch ended).
    void storeFontSize() const;

    // The more menu's actions.
    void makeCall(const QString &number) const;
    void openSelectReceiver() const;
    void showReserveReceiver() const;
    // The kind chooser, then the form with the number; a saved contact reloads this room and the
    // message list from page 1.
    void addContact();

    // The trimmed input with the attachments to every recipient; one send at a time. The input and
    // the attachments stay until the server has taken the message.
    void sendMessage();
    // Where the message goes: opponents' numbers (or opponentNumber), empty ones left out.
    QStringList recipientNumbers() const;
    // messageRoomType, else "PERSONAL" for one recipient and "GROUP" for more.
    QString sendRoomType(qsizetype recipients) const;
    // The number notice in place of whatever was typed.
    void infoForCallNumber();
    // The new reservation with this conversation's recipients.
    void reserveMessage() const;

    // The message that speaks for the conversation where the record of the opener is wanted:
    // messageData, else the newest loaded message, else none.
    std::optional<MessageData> summary() const;
    // One page as rows: a day row after the last message of each day, the read marker just above
    // the message unReadMessageSeq names (never for the newest), and a closing day row.
    static QList<MessageData> pageRows(const QList<MessageData> &content, qint64 unReadMessageSeq);
    // A received page (made by pageRows) into the rows: page 1 replaces them, a later page is added,
    // an empty later page changes nothing; a page with messages takes the room's type, contact and
    // id from its newest one. Every row's rowIndex becomes its position.
    void mergePage(QList<MessageData> &rows, const std::optional<QList<MessageData>> &content,
                   bool firstPage);
    // One page of a room as the conversation asks for it (the opener's record's room type and group
    // id go along), made into rows by pageRows; without the read marker unless asked.
    static void requestRoomPage(const std::optional<MessageData> &summary, const QString &opponentNumber,
                                const QString &roomId, qint64 page, bool busy, bool withReadMarker,
                                PagedList<MessageData>::Apply apply, PagedList<MessageData>::Failed failed);

    // Capture mode ("대화 캡쳐"): the option grid closes and every loaded row shows its veil.
    void startCapture();
    // Back to the normal mode: nothing chosen, no veil.
    void endCapture();
    // A tap on the veil of the row at listIndex; the choice stays one unbroken run.
    void captureTap(qint64 listIndex);
    // The run after a tap: an unchosen row joins and fills the gap; with three or more chosen, a
    // chosen row drops the shorter side of the run before it, else itself and the rows after it.
    static QList<qint64> captureRun(QList<qint64> chosen, qint64 tapped);

    // page, size, totalPages and the rows; every row's rowIndex is its position.
    PagedList<MessageData> messageList;
    Rx<QString> messageRoomType;
    Rx<bool> isGroup{false};
    Rx<qint64> contactSeq{0};
    Rx<QString> subTitle;
    Rx<bool> showAddContact{false};
    Rx<bool> scrollEnabled{true};
    Rx<QString> contactName;
    Rx<QString> contactTypeDisplayName;
    // Text size of the bubbles in scaled font units; textSize until the stored one is read.
    double textSize;
    Rx<double> fontSize;
    QString roomId;
    QString opponentNumber;

    // The message being written and its kind ("SMS"/"LMS", empty before the first change).
    Rx<QString> inputText;
    Rx<QString> messageKind;
    Rx<bool> showOptions{false};
    Rx<bool> sending{false};
    MessageAttachments attachments;
    std::optional<QList<ContactMobile>> opponents;
    std::optional<MessageData> messageData;

    // Capture mode and the chosen rows' positions in messageList, one unbroken run, ascending.
    Rx<bool> isCapture{false};
    QList<qint64> captureIndexes;

private:
    void sent(const marvik::data::ResultSendMessage &reply);

    // The recipient count of a one-opponent group title and of its recipients view.
    qsizetype recipientCount() const;

    QVariantMap m_arguments;
    bool m_firstPageBusy = true;
};
