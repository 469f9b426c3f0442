#pragma once

#include <QString>

// Direction of the engine's call; only outgoing calls are marked.
enum class SoftphoneCallType { send };

inline QString softphoneCallTypeText(SoftphoneCallType type) {
    switch (type) {
    case SoftphoneCallType::send:
        return QStringLiteral("SoftphoneCallType.send");
    }
    return {};
}
