#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "core/widgets/dialog_handle.h"

#include <QWidget>

#include <functional>

// The option popup's choice: "D" (the groups only) or "A" (the groups and their members).
class GroupDeleteOptionPopupController : public Controller {
    Q_OBJECT
public:
    Rx<QString> choice{QStringLiteral("D")};
};

// "그룹 삭제 확인": "그룹만 삭제" or "그룹 및 그룹원 모두 삭제", then "확인", which closes the popup and
// hands the choice to onChosen. Every opening starts at "D"; the choice holder leaves with the popup.
QWidget *groupDeleteOptionPopup(std::function<void(const QString &flag)> onChosen);
// Shows it modally, 20 units from the window's sides.
DialogHandle showGroupDeleteOptionPopup(std::function<void(const QString &flag)> onChosen);
