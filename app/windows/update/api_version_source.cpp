/*
 * Passes both forms of the version request to APIController through one helper, which takes the
 * method to call as a member pointer. Each callback is tied to the life of the context object.
 */
#include "windows/update/api_version_source.h"

#include "core/get.h"
#include "network/api/api_controller.h"

#include <QCoreApplication>

namespace {

template <class Ask>
void ask(Ask request, QObject *context, VersionSource::Success onSuccess, VersionSource::Failure onFail) {
    // A caller without a context gets the application object, so its reply counts as wanted until
    // the program ends.
    if (!context)
        context = QCoreApplication::instance();
    (Get::put<APIController>()->*request)(whileAlive(context, std::move(onSuccess)),
                                          whileAlive(context, [onFail = std::move(onFail)](const ApiReply &) {
                                              // Callers may leave onFail empty, and calling an
                                              // empty std::function would throw.
                                              if (onFail)
                                                  onFail();
                                          }));
}

} // namespace

void ApiVersionSource::getVersion(QObject *context, Success onSuccess, Failure onFail) {
    ask(&APIController::getVersion, context, std::move(onSuccess), std::move(onFail));
}

void ApiVersionSource::getVersionQuietly(QObject *context, Success onSuccess, Failure onFail) {
    ask(&APIController::getVersionQuietly, context, std::move(onSuccess), std::move(onFail));
}
