#include "controller/session_end.h"

#include "controller/softphone/softphone_controller.h"
#include "network/api/api_base_controller.h"
#include "ui/custom/circular_bottom_navigation.h"

#include <vector>

namespace {
std::vector<std::type_index> &teacherDataTypes() {
    static std::vector<std::type_index> types;
    return types;
}
} // namespace

void SessionEnd::addType(std::type_index type) {
    auto &types = teacherDataTypes();
    for (const auto &known : types)
        if (known == type)
            return;
    types.push_back(type);
}

void SessionEnd::run() {
    APIBaseController::endSession();
    // Newest first, as Get::reset does, so a controller never outlives one it was made after.
    auto &types = teacherDataTypes();
    for (auto it = types.rbegin(); it != types.rend(); ++it)
        Get::removeType(*it);
    // The next session's home screen starts on the dial pad; the tab she left (settings, after a
    // logout) would make the engine think the pad is not showing.
    if (auto *engine = Get::existing<SoftphoneController>())
        engine->currentTab = SoftphoneController::keypadTab;
    // Her unread dot would stay on the bar of whoever signs in next until, or unless, that count
    // arrives.
    CircularBottomNewIconController::iconController().set(false);
}
