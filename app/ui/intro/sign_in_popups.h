#pragma once

#include "core/widgets/dialog_handle.h"
#include "core/widgets/navigator.h" // dialog_handle.h needs Navigator complete

#include <QString>

#include <functional>

// The toast of the sign-in screens: a one-button message dialog with the positive icon.
DialogHandle showSignInToast(const QString &message);
// A one-button message dialog with the negative icon; onConfirm runs after it closed.
DialogHandle showSignInError(const QString &message, std::function<void()> onConfirm = {});
