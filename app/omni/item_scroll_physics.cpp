/*
 * Works out where a released column comes to rest and how a damped spring carries it there. A
 * release offset becomes a fractional row, a fling shifts it, and the rounded row becomes the
 * target in pixels. The spring equation is solved once, in the constructor; position, speed and
 * the end test then only evaluate that solution for a time in seconds.
 */
#include "omni/item_scroll_physics.h"

#include <algorithm>
#include <cmath>

// The fraction is kept for the caller to round: offset 150 gives 2.5. With maxOffset 200 the last
// row is floor(3.33) = 3. A negative maxOffset counts as 0, so the clamp's bounds stay in order.
double ItemScrollPhysics::getItem(double offset, double maxOffset) const {
    const double lastItem = std::floor(std::max(maxOffset, 0.0) / itemExtent);
    return std::clamp(offset / itemExtent, 0.0, lastItem);
}

// The fling is added before rounding: offset 130 at velocity 500 with one fling row gives 2.17 + 1
// = 3.17, row 3, target 180. The last clamp is needed because a fling near an end can point past
// it.
double ItemScrollPhysics::getTargetPixels(double offset, double velocity, double maxOffset) const {
    double item = getItem(offset, maxOffset);
    if (velocity < -m_parent.toleranceVelocity)
        item -= m_flingItems;
    else if (velocity > m_parent.toleranceVelocity)
        item += m_flingItems;
    // std::round takes halves away from zero.
    return std::clamp(std::round(item) * itemExtent, 0.0, std::max(maxOffset, 0.0));
}

std::optional<double> ItemScrollPhysics::createBallisticSimulation(double offset, double velocity,
                                                                   double maxOffset) const {
    const double target = getTargetPixels(offset, velocity, maxOffset);
    if (target == offset)
        return std::nullopt;
    return target;
}

SpringSimulation::SpringSimulation(const ScrollSpring &spring, double start, double target, double velocity)
    : m_target(target) {
    const double m = spring.mass;
    const double k = spring.stiffness;
    // The ratio scales the critical damping 2 * sqrt(m * k). The default spring gives 1.1 * 14.14
    // = 15.56, so cmk is 242 - 200 = 42 and the over-damped branch is taken.
    const double c = spring.dampingRatio * 2.0 * std::sqrt(m * k);
    const double distance = start - target;
    const double cmk = c * c - 4 * m * k;
    if (cmk == 0) {
        m_kind = Kind::Critical;
        m_r1 = -c / (2 * m);
        m_c1 = distance;
        m_c2 = velocity - m_r1 * distance;
    } else if (cmk > 0) {
        m_kind = Kind::Over;
        m_r1 = (-c - std::sqrt(cmk)) / (2 * m);
        m_r2 = (-c + std::sqrt(cmk)) / (2 * m);
        // Solves c1 + c2 = distance and r1 * c1 + r2 * c2 = velocity, the conditions at t = 0.
        m_c2 = (velocity - m_r1 * distance) / (m_r2 - m_r1);
        m_c1 = distance - m_c2;
    } else {
        m_kind = Kind::Under;
        m_r1 = -c / (2 * m);
        m_r2 = std::sqrt(4 * m * k - c * c) / (2 * m);
        m_c1 = distance;
        m_c2 = (velocity - m_r1 * distance) / m_r2;
    }
}

double SpringSimulation::x(double t) const {
    switch (m_kind) {
    case Kind::Critical:
        return m_target + (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Kind::Over:
        return m_target + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::Under:
        return m_target + std::exp(m_r1 * t) * (m_c1 * std::cos(m_r2 * t) + m_c2 * std::sin(m_r2 * t));
    }
    return m_target;
}

double SpringSimulation::dx(double t) const {
    switch (m_kind) {
    case Kind::Critical: {
        const double e = std::exp(m_r1 * t);
        return m_r1 * (m_c1 + m_c2 * t) * e + m_c2 * e;
    }
    case Kind::Over:
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::Under: {
        const double e = std::exp(m_r1 * t);
        const double cosine = std::cos(m_r2 * t);
        const double sine = std::sin(m_r2 * t);
        return e * (m_c2 * m_r2 * cosine - m_c1 * m_r2 * sine) + m_r1 * e * (m_c2 * sine + m_c1 * cosine);
    }
    }
    return 0;
}

// Both tests are needed: an under-damped spring crosses its target at speed, and a slow one may
// still be far away.
bool SpringSimulation::isDone(double t, const ScrollBehaviour &tolerance) const {
    return std::abs(x(t) - m_target) < tolerance.toleranceDistance &&
           std::abs(dx(t)) < tolerance.toleranceVelocity;
}
