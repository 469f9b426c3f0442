#pragma once

#include "core/rx.h"

#include <QString>

class QWidget;

// "별칭수정" around the lent field text: "확인" with a non-empty text sets nickname and closes;
// with an empty one it says so and stays. The caller shows it with showSidePopup.
QWidget *dialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname);
