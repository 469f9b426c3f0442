#pragma once

#include <QObject>
#include <QtGlobal>

namespace marvik::platform {

// Which Shift and Ctrl keys are held, told apart by side.
struct HeldModifiers {
    bool leftShift = false;
    bool rightShift = false;
    bool leftCtrl = false;
    bool rightCtrl = false;

    bool operator==(const HeldModifiers &) const = default;
};

enum class ModifierKey { None, LeftShift, RightShift, LeftCtrl, RightCtrl };

// The Shift or Ctrl key this platform's native key codes name (X11 keysyms, Windows virtual keys
// and scan codes, macOS virtual keys); None for every other key.
ModifierKey modifierFromNative(quint32 nativeVirtualKey, quint32 nativeScanCode);

// Follows the modifier keys as they are pressed and released.
class ModifierKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual HeldModifiers held() const = 0;
};

} // namespace marvik::platform
