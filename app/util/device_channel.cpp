/*
 * Answers every device-settings call with a fixed failure after printing the name of the channel
 * method. Arguments are ignored and no state is kept, so a setter's value cannot be read back by
 * its getter.
 */
#include "util/device_channel.h"

#include "util/cprint.h"

namespace {

// Unknown methods of a channel that no host answers.
void channelCallFailed(const char *method) {
    cprint(QStringLiteral("marvikChannel: no implementation for method %1").arg(QLatin1String(method)));
}

} // namespace

bool DeviceChannel::setLedEnable(bool) {
    channelCallFailed("setLedEnable");
    return false;
}

bool DeviceChannel::setVibrationValue(int) {
    channelCallFailed("setVibrationValue");
    return false;
}

bool DeviceChannel::setVibEnable(bool) {
    channelCallFailed("setVibEnable");
    return false;
}

bool DeviceChannel::saveRingtone(const QString &) {
    // The printed name is the channel's method, which differs from the C++ name here.
    channelCallFailed("setCurrentRingtone");
    return false;
}

std::optional<bool> DeviceChannel::getLedEnable() {
    // An empty optional means no answer, which a caller can tell from a stored false.
    channelCallFailed("getLedEnable");
    return std::nullopt;
}

std::optional<bool> DeviceChannel::getVibEnable() {
    channelCallFailed("getVibEnable");
    return std::nullopt;
}

std::optional<int> DeviceChannel::getVibrationValue() {
    channelCallFailed("getVibrationValue");
    return std::nullopt;
}

std::optional<QString> DeviceChannel::getCurrentRingtone() {
    channelCallFailed("getCurrentRingtone");
    return std::nullopt;
}
