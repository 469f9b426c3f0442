#pragma once

#include "network/data/message_data.h"

#include <QWidget>

#include <functional>

// The view of one entry of the message list: a day header ("date" marker) or a conversation card
// whose tap runs onTap.
QWidget *messageListItem(const marvik::data::MessageData &row, std::function<void()> onTap);

// The title of a conversation row: the contact's name (or "알수없음"), the hyphenated number of a
// stranger, "단체문자(n)" for typed numbers, "그룹문자(n)" for an address-book group.
QString getContactName(const marvik::data::MessageData &row);

namespace MessageListText {
// "오늘" for today's conversations, else "yyyy년 MM월 dd일".
QString header(const marvik::data::MessageData &row);
// Personal conversations with a contact only (else empty): the display name and the hyphenated number.
QString number(const marvik::data::MessageData &row);
} // namespace MessageListText

// A conversation card: white, with the sides of its marker's border; the red dot follows the row's
// unread badge.
class MessageListItem : public QWidget {
    Q_OBJECT
public:
    MessageListItem(const marvik::data::MessageData &row, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    const QString &viewType() const { return m_viewType; }
    QWidget *unreadDot() const { return m_dot; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildContent(const marvik::data::MessageData &row);

    QString m_viewType;
    QWidget *m_dot = nullptr;
};
