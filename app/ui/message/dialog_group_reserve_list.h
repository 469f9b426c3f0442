#pragma once

#include <QWidget>

// "그룹선택" of a group reservation: the current line's groups and "완료", which opens a new
// reservation for the first number of every member. Each call makes a new
// GroupReserveListPopupController, removed when the dialog goes.
QWidget *groupReserveListPopup();
// groupReserveListPopup as a modal dialog (100 ms) 20 units from the window's sides.
void showGroupReserveListPopup();
