#pragma once

#include <optional>

// The pinch zoom of a conversation's text size. Each gesture scales from the scale the previous
// ones reached (1 before the first), bounded to 0.5 ... 50 times the base; a size is applied only
// once it is 10 % or more away from the current one, and only an applied size is remembered.
class PinchFontScale {
public:
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 50;

    explicit PinchFontScale(double base) : m_base(base) {}

    // The gesture's scale so far (1 at its start) against the current size: the size to apply, or none.
    std::optional<double> update(double gestureScale, double currentSize);
    // The gesture ended: the next one starts from the scale applied last.
    void end() { m_reached = m_applied; }

private:
    double m_base;
    double m_reached = 1;
    double m_applied = 1;
};
