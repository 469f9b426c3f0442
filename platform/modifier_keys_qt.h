#pragma once

#include "platform/modifier_keys.h"

namespace marvik::platform {

// ModifierKeys from the native codes of the application's key events. A key event whose
// modifiers no longer include Shift or Ctrl, or the application losing the focus, forgets a
// release that never arrived.
class QtModifierKeys : public ModifierKeys {
    Q_OBJECT
public:
    explicit QtModifierKeys(QObject *parent = nullptr);
    ~QtModifierKeys() override;

    HeldModifiers held() const override { return m_held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeldModifiers m_held;
};

} // namespace marvik::platform
