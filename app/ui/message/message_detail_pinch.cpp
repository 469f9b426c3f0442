#include "ui/message/message_detail_pinch.h"

#include <algorithm>

std::optional<double> PinchFontScale::update(double gestureScale, double currentSize) {
    const double scale = std::clamp(m_reached * gestureScale, minimumScale, maximumScale);
    const double candidate = m_base * scale;
    if (candidate > currentSize * 0.9 && candidate < currentSize * 1.1)
        return std::nullopt;
    m_applied = scale;
    return candidate;
}
