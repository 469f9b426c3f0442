#pragma once

#include "core/controller.h"
#include "core/rx.h"

#include <QWidget>

#include <functional>

// The tick of the precaution dialog.
class WarningDialogController : public Controller {
    Q_OBJECT
public:
    Rx<bool> isChecked{false};
};

// The precaution dialog shown before a recording is saved. "확인" runs onConfirm only when ticked.
// Every opening starts unticked, whatever an earlier dialog left.
QWidget *warningPopup(std::function<void()> onConfirm);
