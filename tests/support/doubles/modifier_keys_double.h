#pragma once

#include "platform/modifier_keys.h"

namespace marvik::platform {

// Holds whatever keys a test says are held.
class ModifierKeysDouble : public ModifierKeys {
    Q_OBJECT
public:
    using ModifierKeys::ModifierKeys;

    HeldModifiers held() const override { return state; }

    HeldModifiers state;
};

} // namespace marvik::platform
