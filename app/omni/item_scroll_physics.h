#pragma once

#include <optional>

// The spring a column runs along to its resting row: mass, stiffness and damping.
struct ScrollSpring {
    double mass = 0.5;
    double stiffness = 100.0;
    double dampingRatio = 1.1;
};

// The scrolling defaults the snapping rule sits on: below toleranceVelocity (pixels a second) a
// release counts as still; within toleranceDistance (pixels) of its target a column is there.
struct ScrollBehaviour {
    double toleranceVelocity = 20.0;
    double toleranceDistance = 0.5;
    ScrollSpring spring;
};

// The snapping rule of the spinner columns: a release comes to rest on a whole row, a flick
// carrying it flingItems rows further.
class ItemScrollPhysics {
public:
    static constexpr double itemExtent = 60.0;

    explicit ItemScrollPhysics(int flingItems, ScrollBehaviour parent = {})
        : m_flingItems(flingItems), m_parent(parent) {}

    // The same rule over another surrounding behaviour: row extent and fling step stay.
    ItemScrollPhysics applyTo(const ScrollBehaviour &ancestor) const {
        return ItemScrollPhysics(m_flingItems, ancestor);
    }

    int flingItems() const { return m_flingItems; }
    const ScrollBehaviour &behaviour() const { return m_parent; }

    // The row under offset, kept within the rows a list of maxOffset can reach.
    double getItem(double offset, double maxOffset) const;
    // Where a release at offset with velocity comes to rest, within [0, maxOffset].
    double getTargetPixels(double offset, double velocity, double maxOffset) const;
    // The target of the spring after a release; none when the column already rests there.
    std::optional<double> createBallisticSimulation(double offset, double velocity, double maxOffset) const;

private:
    int m_flingItems;
    ScrollBehaviour m_parent;
};

// A damped spring from a start offset and velocity to a target, as a function of time.
class SpringSimulation {
public:
    SpringSimulation(const ScrollSpring &spring, double start, double target, double velocity);

    double x(double seconds) const;
    double dx(double seconds) const;
    bool isDone(double seconds, const ScrollBehaviour &tolerance) const;
    double target() const { return m_target; }

private:
    double m_target;
    // x(t) - target = (c1 + c2 t) e^{r1 t} when critically damped, c1 e^{r1 t} + c2 e^{r2 t} when
    // over-damped, e^{r1 t} (c1 cos(w t) + c2 sin(w t)) when under-damped (then r2 is w).
    enum class Kind { Critical, Over, Under } m_kind;
    double m_r1 = 0, m_r2 = 0, m_c1 = 0, m_c2 = 0;
};
