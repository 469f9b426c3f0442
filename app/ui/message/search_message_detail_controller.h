#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/message_data.h"
#include "ui/common/paged_list.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class ClockTimer;

// The search inside one conversation: every page of the room loaded one after the other into the
// conversation's rows (no read marker), the word asked of the server, and the current hit that the
// arrows step through. Made with its screen and removed with it, so the chain of pages ends there.
class SearchMessageDetailController : public Controller {
    Q_OBJECT
public:
    using MessageData = marvik::data::MessageData;

    static constexpr qint64 highlightMs = 2000;

    SearchMessageDetailController();

    // "type2", "searchWord", "messageData", "roomId", "opponents", "contactSeq", "opponentNumber".
    void setArguments(const QVariantMap &arguments) { m_arguments = arguments; }
    void onInit() override;

    // Page 1, then every later page as soon as the one before it arrived; nothing without a room.
    void init();
    // The server's hits of searchWord in the room (no busy popup for errors).
    void getDetailSearch();
    // Enter in the search field: an empty text does nothing; else it becomes the word and is asked.
    void submit(const QString &text);
    // The arrows: a step of one inside hitList, when the arrow may act (canMoveUp, canMoveDown).
    void moveUp();
    void moveDown();
    bool canMoveUp() const;
    bool canMoveDown() const;
    // The highlight ends highlightMs after the last call.
    void searchMove();
    // The row of a message in messageList, none while it is not loaded.
    std::optional<int> getIndex(qint64 messageSeq) const;
    // Row index holds the current hit while its highlight is on.
    bool isSearchEnable(int index) const;
    // The row of the current hit, none when there is none or it is not loaded.
    std::optional<int> currentHitRow() const;
    void setInitFontSize();
    void storeFontSize() const;

    // A page as the search shows it: the conversation's day rows, then the position marks.
    static void markRows(QList<MessageData> &rows);

    PagedList<MessageData> messageList;
    Rx<bool> scrollEnabled{true};
    double textSize;
    Rx<double> fontSize;
    // The word marked in the bubbles: the argument, then the word last submitted.
    Rx<QString> searchWord;
    // The found messages' numbers against the server's order, and the current one.
    Rx<QList<qint64>> hitList;
    Rx<int> hitIndex{0};
    Rx<bool> isHighlightOn{false};
    QString roomId;
    QString opponentNumber;
    QString messageRoomType;
    qint64 contactSeq = 0;
    std::optional<MessageData> messageData;

Q_SIGNALS:
    // Scroll the list to this row (100 ms).
    void scrollToRow(int index);

private:
    // Colours the current hit for highlightMs and scrolls to it when it is loaded.
    void showCurrentHit();

    QVariantMap m_arguments;
    QPointer<ClockTimer> m_highlightTimer;
    // A refused page ends the chain for good.
    bool m_chainEnded = false;
};
