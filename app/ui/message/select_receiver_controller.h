#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/contact_mobile.h"
#include "network/data/result_search_room_id_data.h"
#include "ui/common/paged_list.h"
#include "ui/common/search_debounce.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

// The receiver selection's state: every number of the current line's address book, 100 cards a
// page, drawn as one card, and the receivers chosen from it or typed. Owned by its page, so each
// opening starts from its own arguments and closing it touches no other selection. A receiver is
// its number: no number is chosen twice. Rows are marked by contact (contactSeq).
class SeleceReceiverController : public Controller {
    Q_OBJECT
public:
    static constexpr int debounceMs = SearchDebounce::intervalMs;
    // From a conversation: the wait between closing it and opening the new one.
    static constexpr int reopenDelayMs = 500;
    static inline const QString typedLabel = QStringLiteral("추가");

    // page: the selection's screen, closed on the road back to a conversation.
    explicit SeleceReceiverController(const QVariantMap &arguments = {}, QWidget *page = nullptr);

    // "from", "contactSeq" and a copy of "selectedList", then page 1.
    void onInit() override;

    // Page 1 with the keyword; a reply for an older keyword is dropped.
    void loadData();
    // Every change of the search field restarts the 500 ms timer; when it fires, text is searched.
    void delaySearch(const QString &text);

    // The "+" button: the checks with their toasts, then the number joins the receivers. True when
    // it was added (the field is then emptied).
    bool addTypedNumber(const QString &text);
    // A tap on row index: flips its mark and adds or removes its number.
    void toggleRow(qsizetype index);
    // A chip's delete icon.
    void removeReceiver(qsizetype index);
    // "확인".
    void gotoMessageDetail();

    // "확인" without receivers, else "확인(n개 추가)".
    static QString confirmLabel(qsizetype receivers);

    PagedList<marvik::data::ContactMobile> list;
    Rx<QList<marvik::data::ContactMobile>> opponents;
    QString keyword;
    // The contact to choose when the list brings it; -1 = none or done.
    qint64 contactSeq = 0;
    QString from;

private:
    // Puts a page into the rows (one card), marks them and runs the first choice.
    void mergePage(QList<marvik::data::ContactMobile> &rows,
                   const std::optional<QList<marvik::data::ContactMobile>> &numbers, bool firstPage);
    void firstChoice(QList<marvik::data::ContactMobile> &rows);
    // The opener's "opponentNumber" as a receiver (its row when listed, else a typed receiver),
    // unless that number is chosen already or empty; then the marks again.
    void addReceiverByPlus(QList<marvik::data::ContactMobile> &rows);
    // isSelected on exactly the rows of a chosen receiver's contact.
    static void markRows(QList<marvik::data::ContactMobile> &rows,
                         const QList<marvik::data::ContactMobile> &receivers);
    void remarkRows();
    bool isChosen(const QString &number) const;
    // N as a receiver: its first row when listed, else a typed receiver.
    void addNumber(const QString &number, const QList<marvik::data::ContactMobile> &rows);
    void toNextPage(const std::optional<marvik::data::ResultSearchRoomIdData> &room);
    QVariantMap messageDetailArguments(const std::optional<marvik::data::ResultSearchRoomIdData> &room) const;

    QVariantMap m_arguments;
    QPointer<QWidget> m_page;
    SearchDebounce m_search;
};
