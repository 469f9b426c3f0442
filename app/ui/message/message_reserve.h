#pragma once

#include "network/data/message_data.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class CInkWell;
class MessageReserveController;
class QScrollArea;
class QVBoxLayout;

// "예약문자": the reserved messages of the current line as cards (title, second line, sending time;
// a tap opens the card's own "보기"/"수정"/"예약취소" bar), and the two ways to a new reservation.
// Registers its controller when made and removes it when it goes, so every visit loads anew.
class MessageReserve : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("문자목록이 없습니다.");

    explicit MessageReserve(QWidget *parent = nullptr);
    ~MessageReserve() override;

    // Pushes a new list on the window's navigator.
    static void open();

    MessageReserveController *controller() const;

    static QString getTitle(const marvik::data::MessageData &message);
    static QString getSubTitle(const marvik::data::MessageData &message);
    // The third line: the time ("M월 d일(E) a h:mm", the year in front when it is not this year's on
    // the clock) and " 에 발송 예약 됨".
    static QString getSendTimeText(const marvik::data::MessageData &message);
    // What "보기" (and with "from": "modify", "수정") opens the reservation with.
    static QVariantMap modifyArguments(const marvik::data::MessageData &message, bool modify);

    // The confirmation, then the cancel; a cancelled one leaves the list after its reload.
    void cancel(const marvik::data::MessageData &message);
    void showReceivers(const marvik::data::MessageData &message);

private:
    QWidget *messageListItem(const marvik::data::MessageData &message, qsizetype index);
    void showRows(const QList<marvik::data::MessageData> &rows);

    QPointer<MessageReserveController> m_controller;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_empty = nullptr;
};

// The small green buttons of the reservation screens ("수신인", the card's actions).
CInkWell *chipButton(const QString &text, double fontSize, const QString &name, std::function<void()> onTap);
