#pragma once

class QWidget;

// The widget takes the keyboard focus the first time it shows (the field of a search page).
void focusWhenShown(QWidget *widget);
