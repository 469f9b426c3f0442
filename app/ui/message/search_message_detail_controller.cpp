/*
 * Steps through the search hits of one room. Two requests run side by side: the room's pages,
 * where each arrival asks for the next, and the word's hits, which come as message numbers. They
 * meet in currentHitRow, which turns the current number into a row on demand, so the arrows can be
 * used while rows are still arriving. Arguments must be set before onInit, which copies them and
 * starts both requests. hitList, hitIndex and isHighlightOn together decide which row is marked.
 */
#include "ui/message/search_message_detail_controller.h"

#include "core/clock.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "ui/message/message_detail_controller.h"
#include "util/cprint.h"
#include "util/preference.h"

#include <algorithm>

using marvik::data::MessageData;
using marvik::data::ResultCommon;
using marvik::data::ResultSearchDetail;
namespace ViewType = marvik::data::ViewType;

SearchMessageDetailController::SearchMessageDetailController()
    : messageList(
          this,
          [](QList<MessageData> &rows, const std::optional<QList<MessageData>> &content, bool firstPage) {
              if (firstPage)
                  rows.clear();
              // A reply without rows adds nothing; the rows already held stay, unless this was
              // page 1.
              if (content)
                  rows.append(*content);
              // Over the whole list, not just the new page: a mark depends on the neighbouring
              // rows, which may lie on the other side of a page border.
              markRows(rows);
          },
          [this](const PageRequest &request, auto apply, auto failed) {
              if (m_chainEnded || roomId.isEmpty())
                  return failed();
              const QPointer<SearchMessageDetailController> self(this);
              MessageDetailController::requestRoomPage(
                  messageData, opponentNumber, roomId, request.page, true, false,
                  [self, apply = std::move(apply)](const std::optional<QList<MessageData>> &rows,
                                                   qint64 total) {
                      apply(rows, total);
                      // The next page at once, while the screen is there.
                      if (self)
                          self->messageList.loadNext();
                  },
                  [self, failed = std::move(failed)] {
                      // Set before failed(), so a load that failed() might set off is already
                      // turned away by the check at the top. Nothing resets the flag, so a later
                      // reload is refused too.
                      if (self)
                          self->m_chainEnded = true;
                      failed();
                  });
          }),
      textSize(Preference::kDefaultFontSizeUnits * DesignUnits::widthFactor()), fontSize(textSize) {}

void SearchMessageDetailController::onInit() {
    scrollEnabled.set(true);
    Preference::instance().setPushData(QString());
    setInitFontSize();
    const QVariantMap &a = m_arguments;
    messageRoomType = a.value(QStringLiteral("type2")).toString();
    searchWord.set(a.value(QStringLiteral("searchWord")).toString());
    // Without a usable summary messageData stays empty and the contactSeq argument read below is
    // kept; with one, the summary's own contactSeq wins.
    const QVariant summary = a.value(QStringLiteral("messageData"));
    if (summary.canConvert<MessageData>())
        messageData = summary.value<MessageData>();
    roomId = a.value(QStringLiteral("roomId")).toString();
    contactSeq = a.value(QStringLiteral("contactSeq")).toLongLong();
    opponentNumber = a.value(QStringLiteral("opponentNumber")).toString();
    if (messageData)
        contactSeq = messageData->contactSeq;
    init();
    if (!searchWord().isEmpty())
        getDetailSearch();
}

void SearchMessageDetailController::init() {
    messageList.size.set(100);
    if (!roomId.isEmpty())
        messageList.reload();
}

void SearchMessageDetailController::markRows(QList<MessageData> &rows) {
    // Every message "middle"; the one after a day row "bottom" and the one before a day row "top".
    for (MessageData &row : rows)
        if (row.viewType != ViewType::date)
            row.viewType = ViewType::middle;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].viewType == ViewType::date && rows[i + 1].viewType != ViewType::date)
            rows[i + 1].viewType = ViewType::bottom;
        // For the same message this comes one step later than the "bottom" rule, so a single
        // message between two day rows ends as "top".
        if (rows[i + 1].viewType == ViewType::date && rows[i].viewType != ViewType::date)
            rows[i].viewType = ViewType::top;
    }
    // A "bottom" followed by a "middle" falls back to "middle", so it survives only before a "top"
    // or at the end of the list. Day, m, m, m, day comes out as middle, middle, top; day, m, m,
    // day as bottom, top.
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows[i].viewType == ViewType::middle &&
            (rows[i - 1].viewType == ViewType::bottom || rows[i - 1].viewType == ViewType::one))
            rows[i - 1].viewType = ViewType::middle;
    // Positions in the joined list, so they run on across pages.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].rowIndex = i;
}

void SearchMessageDetailController::getDetailSearch() {
    const QPointer<SearchMessageDetailController> self(this);
    Get::put<APIController>()->getDetailSearch(
        roomId, [](const ResultCommon &) {},
        [self](const ResultSearchDetail &reply) {
            if (!self)
                return;
            QList<qint64> hits;
            if (reply.resultData)
                hits = reply.resultData->content;
            // The current hit starts at the end of the reversed list, which is the server's first.
            // A reply of 30, 20, 10 becomes 10, 20, 30 with index 2: message 30 is shown first and
            // moveUp goes on to 20.
            std::reverse(hits.begin(), hits.end());
            self->hitList.set(hits);
            if (!hits.isEmpty()) {
                self->hitIndex.set(int(hits.size() - 1));
                self->showCurrentHit();
            } else {
                // hitIndex keeps its old value here; with no hits, both arrows and currentHitRow
                // refuse it anyway.
                self->isHighlightOn.set(false);
            }
            cprint(QStringLiteral("searchIndex ===== ") + QString::number(hits.size()));
        },
        searchWord());
}

void SearchMessageDetailController::submit(const QString &text) {
    if (text.isEmpty())
        return;
    // Before the request, which reads searchWord() as it is sent.
    searchWord.set(text);
    getDetailSearch();
}

bool SearchMessageDetailController::canMoveUp() const {
    return !hitList().isEmpty() && hitIndex() > 0;
}

bool SearchMessageDetailController::canMoveDown() const {
    // With no hits the right side is -1 in signed arithmetic, so an index of 0 is not below it.
    return hitIndex() < hitList().size() - 1;
}

void SearchMessageDetailController::moveUp() {
    if (!canMoveUp())
        return;
    hitIndex.set(hitIndex() - 1);
    showCurrentHit();
}

void SearchMessageDetailController::moveDown() {
    if (!canMoveDown())
        return;
    hitIndex.set(hitIndex() + 1);
    showCurrentHit();
}

void SearchMessageDetailController::showCurrentHit() {
    isHighlightOn.set(true);
    searchMove();
    // A hit on a page that has not arrived has no row, so nothing is scrolled; the highlight runs
    // all the same.
    if (const auto row = currentHitRow())
        Q_EMIT scrollToRow(*row);
}

void SearchMessageDetailController::searchMove() {
    // The earlier timer would cut the new highlight short: with steps at 0 and 1500 ms it would
    // fire at 2000, only 500 ms into the second. Stopped, the highlight lasts until 3500.
    if (m_highlightTimer) {
        m_highlightTimer->stop();
        m_highlightTimer->deleteLater();
    }
    m_highlightTimer =
        Clock::current().startTimer(highlightMs, false, this, [this] { isHighlightOn.set(false); });
}

std::optional<int> SearchMessageDetailController::getIndex(qint64 messageSeq) const {
    const QList<MessageData> &rows = messageList.rows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].viewType != ViewType::date && rows[i].messageSeq == messageSeq)
            return int(i);
    return std::nullopt;
}

std::optional<int> SearchMessageDetailController::currentHitRow() const {
    const QList<qint64> &hits = hitList();
    // The index can lie outside the list, for instance between the two set calls of a shorter
    // reply.
    if (hitIndex() < 0 || hitIndex() >= hits.size())
        return std::nullopt;
    return getIndex(hits[hitIndex()]);
}

bool SearchMessageDetailController::isSearchEnable(int index) const {
    if (!isHighlightOn())
        return false;
    const auto row = currentHitRow();
    return row && *row == index;
}

void SearchMessageDetailController::setInitFontSize() {
    textSize = Preference::instance().getFontSize();
    fontSize.set(textSize);
}

void SearchMessageDetailController::storeFontSize() const {
    Preference::instance().setFontSize(fontSize());
}
