#include "windows/update/api_version_source.h"

#include "core/get.h"
#include "network/api/api_controller.h"

#include <QCoreApplication>

void ApiVersionSource::getVersion(QObject *context, Success onSuccess, Failure onFail) {
    if (!context)
        context = QCoreApplication::instance();
    Get::put<APIController>()->getVersion(whileAlive(context, std::move(onSuccess)),
                                          whileAlive(context, [onFail = std::move(onFail)](const ApiReply &) {
                                              if (onFail)
                                                  onFail();
                                          }));
}
