/*
 * Runs the contact search: it turns the keyword into paged address requests and feeds the replies
 * to the list. delaySearch hands the text to the debounce timer, which stores it as keyword and
 * calls loadData; that restarts the list, whose pages come from the loader given in the
 * constructor. The loader reads keyword at the moment a page is requested, so keyword has to
 * change together with a restart, or later pages would belong to another search.
 */
#include "ui/search/search_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::requireData;
using marvik::data::ResultAddress;

ISearchController::ISearchController(const QVariantMap &arguments)
    : list(this, PageMerges::byCard<AddressData>(),
           [this](const PageRequest &request, auto apply, auto failed) {
               AddressListOptions options;
               options.keyword = keyword;
               options.size = request.size;
               options.onFail = [failed](const ResultAddress &) { failed(); };
               const QPointer<ISearchController> self(this);
               Get::put<APIController>()->getAddressList(
                   [self, apply, request](const ResultAddress &reply) {
                       // Has to stay first: the lines after it dereference resultData without a
                       // check.
                       requireData(reply);
                       apply(reply.resultData->content, reply.resultData->totalPages);
                       // The count only of the reply the list took.
                       if (self && self->list.generation() == request.generation)
                           self->totalCount.set(reply.resultData->totalElements);
                   },
                   request.page, options);
           }),
      m_arguments(arguments), m_search(this, [this](const QString &text) {
          keyword = text;
          loadData();
      }) {}

void ISearchController::onInit() {
    // Set before the load so that the first request already carries it; without the argument
    // keyword stays empty.
    if (m_arguments.contains(QStringLiteral("keyword")))
        keyword = m_arguments.value(QStringLiteral("keyword")).toString();
    loadData();
}

void ISearchController::delaySearch(const QString &text) {
    m_search.restart(text);
}

void ISearchController::loadData() {
    // Another keyword: a new list, shown from its top.
    list.restart();
}
