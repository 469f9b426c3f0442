/*
 * Keeps the chosen receivers and the searchable address list in step, then leads on to the
 * conversation or the reservation. opponents is the authority; each row's isSelected is a copy of
 * it, refreshed when a page arrives or a receiver is added or removed. Pages pass through
 * mergePage, which also makes the opener's preselection once. On confirm, one receiver needs a
 * room lookup first, while several go straight on. onInit must run before the page is used, since
 * it reads the arguments and starts the first load.
 */
#include "ui/message/select_receiver_controller.h"

#include "core/get.h"
#include "core/widgets/navigator.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/message_services.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"

#include <algorithm>

using marvik::data::ContactMobile;
using marvik::data::ResultAddress;
using marvik::data::ResultSearchRoomId;
using marvik::data::ResultSearchRoomIdData;

namespace {

// Every number of every card, card after card, each carrying its card's name.
QList<ContactMobile> numbersOf(const QList<marvik::data::AddressData> &cards) {
    // One card can give several rows or none: cards with two numbers, no list and one number make
    // three rows. The row count therefore says nothing about the page size.
    QList<ContactMobile> numbers;
    for (const auto &card : cards) {
        if (!card.contactMobileList)
            continue;
        // Taken by value, so the card's name is written to a copy and the reply stays untouched.
        for (ContactMobile number : *card.contactMobileList) {
            number.contactName = card.contactName;
            numbers << number;
        }
    }
    return numbers;
}

// A missing number becomes an empty string, which addNumber and toggleRow refuse.
QString numberOf(const ContactMobile &receiver) {
    return receiver.contactMobile.value_or(QString());
}

} // namespace

SeleceReceiverController::SeleceReceiverController(const QVariantMap &arguments, QWidget *page)
    : list(
          this,
          [this](QList<ContactMobile> &rows, const std::optional<QList<ContactMobile>> &numbers,
                 bool firstPage) { mergePage(rows, numbers, firstPage); },
          [this](const PageRequest &request, auto apply, auto failed) {
              // The keyword is read for each request, so later pages of a list are asked with the
              // same word as its first, as long as no new search has come in.
              AddressListOptions options;
              options.keyword = keyword;
              options.size = request.size;
              options.onFail = [failed](const ResultAddress &) { failed(); };
              Get::put<APIController>()->getAddressList(
                  [apply](const ResultAddress &reply) {
                      // A reply without its page counts as no rows and no pages.
                      if (!reply.resultData || !reply.resultData->content) {
                          // Zero pages tells the list that nothing follows, and mergePage leaves
                          // the marks alone when no rows came.
                          apply(QList<ContactMobile>(), 0);
                          return;
                      }
                      apply(numbersOf(*reply.resultData->content), reply.resultData->totalPages);
                  },
                  request.page, options);
          }),
      m_arguments(arguments), m_page(page), m_search(this, [this](const QString &text) {
          // The word is stored before the reload, because the request reads it from the member.
          keyword = text;
          loadData();
      }) {}

void SeleceReceiverController::onInit() {
    from = m_arguments.value(QStringLiteral("from")).toString();
    const QVariant seq = m_arguments.value(QStringLiteral("contactSeq"));
    bool read = false;
    // Read by way of text, so a number and a string such as "12" both work. A missing or
    // unreadable value becomes -1, which means nothing is to be preselected.
    const qint64 given = seq.toString().toLongLong(&read);
    contactSeq = seq.isValid() && read ? given : -1;
    // A copy: Back leaves the opener's list as it was.
    const QList<ContactMobile> selected =
        m_arguments.value(QStringLiteral("selectedList")).value<QList<ContactMobile>>();
    // Before loadData, since the first page is marked against these receivers.
    opponents.update([&selected](QList<ContactMobile> &receivers) { receivers = selected; });
    loadData();
}

void SeleceReceiverController::loadData() {
    list.reload();
}

void SeleceReceiverController::delaySearch(const QString &text) {
    m_search.restart(text);
}

void SeleceReceiverController::mergePage(QList<ContactMobile> &rows,
                                         const std::optional<QList<ContactMobile>> &numbers, bool firstPage) {
    marvik::data::mergeCardPage(rows, numbers, firstPage);
    // An empty page does not use up the preselection; contactSeq keeps waiting for a page with
    // rows.
    if (!numbers || numbers->isEmpty())
        return;
    markRows(rows, opponents());
    firstChoice(rows);
}

// Makes the opener's choice at most once. contactSeq 0 means the partner is known only by number,
// a positive value names the row to look for, and a negative one means there is nothing to do. It
// works on the rows handed in rather than on list.rows(), because the merge is still under way.
void SeleceReceiverController::firstChoice(QList<ContactMobile> &rows) {
    if (contactSeq == 0) {
        addReceiverByPlus(rows);
        contactSeq = -1;
        return;
    }
    if (contactSeq < 0)
        return;
    const auto first = std::find_if(
        rows.begin(), rows.end(), [this](const ContactMobile &row) { return row.contactSeq == contactSeq; });
    // Not on the pages loaded so far: contactSeq stays, and the next page tries again.
    if (first == rows.end())
        return;
    // The partner already among the receivers (by contact or number) is not chosen again.
    const bool chosen = std::any_of(opponents().begin(), opponents().end(), [&](const ContactMobile &r) {
        return r.contactSeq == contactSeq || numberOf(r) == numberOf(*first);
    });
    if (!chosen) {
        // Set before the copy below, so the receiver carries the mark too.
        first->isSelected = true;
        opponents.update([&first](QList<ContactMobile> &receivers) { receivers << *first; });
    }
    // Ends the search for good; otherwise a receiver the user has removed would come back with the
    // next page.
    contactSeq = -1;
}

// Overwrites each mark, so a row whose receiver was removed is cleared as well. The match is by
// contactSeq, while the checks for an already chosen receiver in this class also compare numbers.
void SeleceReceiverController::markRows(QList<ContactMobile> &rows, const QList<ContactMobile> &receivers) {
    for (ContactMobile &row : rows)
        row.isSelected = std::any_of(receivers.begin(), receivers.end(), [&row](const ContactMobile &r) {
            return r.contactSeq == row.contactSeq;
        });
}

void SeleceReceiverController::remarkRows() {
    // Every loaded row is named, because the receiver that changed may belong to any of them or to
    // none.
    QList<qsizetype> all;
    for (qsizetype i = 0; i < list.rows().size(); ++i)
        all << i;
    const QList<ContactMobile> receivers = opponents();
    list.updateRows(all, [&receivers](QList<ContactMobile> &rows) { markRows(rows, receivers); });
}

// The texts are compared exactly: "02-123" and "02123" count as different, so typed input has its
// hyphens removed before it gets here.
bool SeleceReceiverController::isChosen(const QString &number) const {
    return std::any_of(opponents().begin(), opponents().end(),
                       [&number](const ContactMobile &r) { return numberOf(r) == number; });
}

void SeleceReceiverController::addNumber(const QString &number, const QList<ContactMobile> &rows) {
    if (number.isEmpty() || isChosen(number))
        return;
    // A loaded row with this number is preferred, as it brings the name and the contactSeq by
    // which markRows ticks it. Otherwise the receiver is a bare number with typedLabel, also when
    // its contact sits on a page not loaded yet.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&number](const ContactMobile &r) { return numberOf(r) == number; });
    const ContactMobile receiver =
        row != rows.end() ? *row
                          : ContactMobile{.contactMobile = number, .contactTypeDisplayName = typedLabel};
    opponents.update([&receiver](QList<ContactMobile> &receivers) { receivers << receiver; });
}

void SeleceReceiverController::addReceiverByPlus(QList<ContactMobile> &rows) {
    // Without the argument this is an empty text, which addNumber ignores.
    addNumber(m_arguments.value(QStringLiteral("opponentNumber")).toString(), rows);
    markRows(rows, opponents());
}

// Returns true only when the number was added, which tells the page to clear its field. Each
// refusal shows its own toast and changes nothing.
bool SeleceReceiverController::addTypedNumber(const QString &text) {
    static const QString askNumber = QStringLiteral("추가할 번호를 입력해주세요.");
    if (text.isEmpty()) {
        Util::showToast(askNumber);
        return false;
    }
    const QString number = text.trimmed().remove(u'-');
    if (!Util::validateNumber(number)) {
        Util::showToast(askNumber);
        return false;
    }
    if (!Util::validatePhoneNumber(number)) {
        Util::showToast(QStringLiteral("전화번호 형식만 추가 가능합니다."));
        return false;
    }
    // addNumber would skip a duplicate too, but silently; asking here gives the user a message and
    // keeps the text in the field.
    if (isChosen(number)) {
        Util::showToast(QStringLiteral("해당 번호는 이미 추가되어있습니다."));
        return false;
    }
    addNumber(number, list.rows());
    // The number may belong to a loaded row, which then has to show its tick.
    remarkRows();
    return true;
}

void SeleceReceiverController::toggleRow(qsizetype index) {
    // The tap arrives through the event queue, so the list may have become shorter since the row
    // was drawn.
    if (index < 0 || index >= list.rows().size())
        return;
    // A copy, as it is still needed while the receivers are being changed.
    const ContactMobile row = list.rows().at(index);
    const QString number = numberOf(row);
    if (number.isEmpty())
        return;
    const bool selected = !row.isSelected;
    // A number already among the receivers, for instance typed earlier, is not added twice; its
    // row is only ticked. Unticking removes all receivers with that number, typed ones included.
    if (selected && !isChosen(number))
        opponents.update([&row](QList<ContactMobile> &receivers) { receivers << row; });
    else if (!selected)
        opponents.update([&number](QList<ContactMobile> &receivers) {
            receivers.removeIf([&number](const ContactMobile &r) { return numberOf(r) == number; });
        });
    list.updateRows({index},
                    [index, selected](QList<ContactMobile> &rows) { rows[index].isSelected = selected; });
}

void SeleceReceiverController::removeReceiver(qsizetype index) {
    // Two quick taps on the last chip queue the same index twice; the second finds the list one
    // shorter and stops here.
    if (index < 0 || index >= opponents().size())
        return;
    opponents.update([index](QList<ContactMobile> &receivers) { receivers.removeAt(index); });
    remarkRows();
}

// 0 gives the plain "확인", 3 gives "확인(3개 추가)".
QString SeleceReceiverController::confirmLabel(qsizetype receivers) {
    if (receivers == 0)
        return QStringLiteral("확인");
    return QStringLiteral("확인(") + QString::number(receivers) + QStringLiteral("개 추가)");
}

void SeleceReceiverController::gotoMessageDetail() {
    const QList<ContactMobile> receivers = opponents();
    if (receivers.isEmpty()) {
        Util::showToast(QStringLiteral("번호를 선택해주세요."));
        return;
    }
    // A reservation needs no room, so it leaves before the lookup; one receiver is sent as
    // PERSONAL, two or more as GROUP.
    if (from == QLatin1String("reserve")) {
        if (const auto &open = MessageServices::instance().openMessageReserveSend)
            open({{QStringLiteral("opponents"), QVariant::fromValue(receivers)},
                  {QStringLiteral("messageRoomType"),
                   receivers.size() == 1 ? QStringLiteral("PERSONAL") : QStringLiteral("GROUP")}});
        return;
    }
    // No room is looked up for several receivers; nullopt tells messageDetailArguments to pass the
    // receivers alone.
    if (receivers.size() > 1) {
        toNextPage(std::nullopt);
        return;
    }
    Get::put<APIController>()->searchRoomId(
        whileAlive(this,
                   [this](const ResultSearchRoomId &reply) {
                       // A reply without data becomes an empty room, not nullopt: the single
                       // receiver's details are still passed on, with an empty roomId.
                       toNextPage(reply.resultData.value_or(ResultSearchRoomIdData{}));
                   }),
        numberOf(receivers.first()));
}

QVariantMap
SeleceReceiverController::messageDetailArguments(const std::optional<ResultSearchRoomIdData> &room) const {
    const QVariant receivers = QVariant::fromValue(opponents());
    if (!room)
        return {{QStringLiteral("opponents"), receivers}};
    // With a room given there must be at least one receiver, as first() needs an element;
    // gotoMessageDetail checks this before it asks for the room.
    const ContactMobile &first = opponents().first();
    return {{QStringLiteral("roomId"), room->roomId.value_or(QString())},
            {QStringLiteral("contactSeq"), first.contactSeq},
            {QStringLiteral("contactName"), first.contactName ? QVariant(*first.contactName) : QVariant()},
            {QStringLiteral("contactTypeDisplayName"),
             first.contactMobileTypeName ? QVariant(*first.contactMobileTypeName) : QVariant()},
            {QStringLiteral("opponentNumber"), numberOf(first)},
            {QStringLiteral("opponents"), receivers}};
}

void SeleceReceiverController::toNextPage(const std::optional<ResultSearchRoomIdData> &room) {
    // Collected before any page closes; open keeps its own copy, so it still works once this
    // controller is gone.
    const QVariantMap arguments = messageDetailArguments(room);
    const auto open = [arguments] {
        if (const auto &openDetail = HomeServices::instance().openMessageDetail)
            openDetail(arguments);
    };
    // The presence of the key counts, not its value: an opener that passed contactSeq, even 0, is
    // treated as a conversation to be replaced.
    if (!m_arguments.contains(QStringLiteral("contactSeq"))) {
        open();
        return;
    }
    // From a conversation: this screen and that conversation close, the new one opens after them.
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // The room reply can come after the user has gone back or opened something else. Popping then
    // would close the wrong page, so nothing is done unless this page is on top without a dialog.
    if (!navigator || !m_page || navigator->topPage() != m_page || navigator->topDialog())
        return;
    navigator->pop();
    // The bottom page must stay. From a depth of 3 both pops run and 1 is left; from 2 the first
    // pop already reaches 1 and the second is skipped.
    if (navigator->depth() > 1)
        navigator->pop();
    // This controller goes with its page; the wait belongs to the navigator.
    QTimer::singleShot(reopenDelayMs, navigator, open);
}
