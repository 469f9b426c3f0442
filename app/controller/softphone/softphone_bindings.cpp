/*
 * Sets up lazy creation of both controllers and points the REST client's placeCall hook at the
 * engine, which is fetched through Get whenever a number arrives, not captured here.
 */
#include "controller/softphone/softphone_bindings.h"

#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "network/api/api_handover.h"

void SoftphoneBindings::install() {
    Get::lazyPut<DialController>([] { return std::make_unique<DialController>(); });
    Get::lazyPut<SoftphoneController>([] { return std::make_unique<SoftphoneController>(); });
    ApiHandover::instance().placeCall = [](const QString &number) {
        Get::put<SoftphoneController>()->call(number);
    };
}
