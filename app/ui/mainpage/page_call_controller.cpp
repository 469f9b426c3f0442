/*
 * Fetches the call history page by page for the chosen call type and keeps track of which row has
 * its strip open. arrive() finds or registers the controller and then runs init(), so both a new
 * and an existing one load page 1 there. A resumed window takes the same path through onResumed().
 */
#include "ui/mainpage/page_call_controller.h"

#include "controller/session_end.h"
#include "controller/window_resume_watcher.h"
#include "core/get.h"
#include "network/api/api_controller.h"

using marvik::data::CallData;
using marvik::data::requireData;
using marvik::data::ResultCall;

PageCallController::PageCallController()
    : list(this, PageMerges::byDay<CallData>(), [this](const PageRequest &request, auto apply, auto failed) {
          Get::put<APIController>()->getCallList(
              callType(),
              [apply](const ResultCall &reply) {
                  requireData(reply);
                  apply(reply.resultData->content, reply.resultData->totalPages);
              },
              request.page, request.size, failed);
      }) {}

PageCallController::~PageCallController() = default;

// Loads nothing itself: the first request comes from the init() call in arrive().
void PageCallController::onInit() {
    m_resume = new WindowResumeWatcher(this);
    connect(m_resume, &WindowResumeWatcher::resumed, this, &PageCallController::onResumed);
    Q_EMIT announcer().changed();
}

void PageCallController::onClose() {
    // m_resume is a QPointer and turns null here, so the child is not deleted a second time.
    delete m_resume;
}

PageCallController *PageCallController::arrive() {
    SessionEnd::holdsTeacherData<PageCallController>();
    auto *controller = Get::put<PageCallController>();
    controller->init();
    return controller;
}

RxNotifier &PageCallController::announcer() {
    static RxNotifier notifier;
    return notifier;
}

void PageCallController::init() {
    list.size.set(100);
    list.reload();
}

void PageCallController::loadData() {
    // After another filter: a new list, shown from its top.
    list.restart();
}

void PageCallController::makeCall(const QString &number) {
    Get::put<APIController>()->makeCall(number);
}

void PageCallController::onResumed() {
    init();
}

void PageCallController::toggleStrip(qsizetype index) {
    const QList<CallData> &rows = list.rows();
    if (index < 0 || index >= rows.size())
        return;
    // Collects the rows whose look changes, so that updateRows is told about no others. With row 2
    // open, a tap on row 5 gives {5, 2}: 5 opens and 2 closes. A second tap on row 5 gives {5} and
    // closes it.
    QList<qsizetype> changed{index};
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (i != index && rows[i].isOpen)
            changed << i;
    list.updateRows(changed, [index](QList<CallData> &all) {
        for (qsizetype i = 0; i < all.size(); ++i)
            all[i].isOpen = i == index ? !all[i].isOpen : false;
    });
}
