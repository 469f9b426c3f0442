/*
 * Maps a platform's native key codes to one sided Shift or Ctrl key, with one variant of the same
 * function compiled per platform. Each is a pure lookup without state, and codes it does not list
 * give None, which callers must treat as "some other key".
 */
#include "platform/modifier_keys.h"

namespace marvik::platform {

#if defined(Q_OS_WIN)

ModifierKey modifierFromNative(quint32 nativeVirtualKey, quint32 nativeScanCode) {
    // The sided virtual keys, and for the side-less VK_SHIFT / VK_CONTROL the scan code (with
    // the extended-key bit 0x100 for the right Ctrl).
    constexpr quint32 vkShift = 0x10, vkControl = 0x11;
    constexpr quint32 vkLShift = 0xa0, vkRShift = 0xa1, vkLControl = 0xa2, vkRControl = 0xa3;
    constexpr quint32 scanLShift = 0x2a, scanRShift = 0x36, scanLControl = 0x1d, scanRControl = 0x11d;
    switch (nativeVirtualKey) {
    case vkLShift:
        return ModifierKey::LeftShift;
    case vkRShift:
        return ModifierKey::RightShift;
    case vkLControl:
        return ModifierKey::LeftCtrl;
    case vkRControl:
        return ModifierKey::RightCtrl;
    case vkShift:
        // The scan code decides: 0x10 with 0x36 is the right Shift, and an unknown scan code gives
        // None rather than a guessed side.
        return nativeScanCode == scanLShift   ? ModifierKey::LeftShift
               : nativeScanCode == scanRShift ? ModifierKey::RightShift
                                              : ModifierKey::None;
    case vkControl:
        // Left and right Ctrl differ only in the extended bit: 0x1d is left, 0x11d is right. A
        // caller that strips the bit would turn right into left.
        return nativeScanCode == scanLControl   ? ModifierKey::LeftCtrl
               : nativeScanCode == scanRControl ? ModifierKey::RightCtrl
                                                : ModifierKey::None;
    default:
        return ModifierKey::None;
    }
}

#elif defined(Q_OS_MACOS)

// The virtual key alone tells the side here, so the scan code stays unnamed and unused.
ModifierKey modifierFromNative(quint32 nativeVirtualKey, quint32) {
    switch (nativeVirtualKey) {
    case 0x38: // kVK_Shift
        return ModifierKey::LeftShift;
    case 0x3c: // kVK_RightShift
        return ModifierKey::RightShift;
    case 0x3b: // kVK_Control
        return ModifierKey::LeftCtrl;
    case 0x3e: // kVK_RightControl
        return ModifierKey::RightCtrl;
    default:
        return ModifierKey::None;
    }
}

#else

// Each side has its own keysym, so the scan code is not needed.
ModifierKey modifierFromNative(quint32 nativeVirtualKey, quint32) {
    // X11 keysyms.
    switch (nativeVirtualKey) {
    case 0xffe1: // Shift_L
        return ModifierKey::LeftShift;
    case 0xffe2: // Shift_R
        return ModifierKey::RightShift;
    case 0xffe3: // Control_L
        return ModifierKey::LeftCtrl;
    case 0xffe4: // Control_R
        return ModifierKey::RightCtrl;
    default:
        return ModifierKey::None;
    }
}

#endif

} // namespace marvik::platform
