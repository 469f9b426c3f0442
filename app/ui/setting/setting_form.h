#pragma once

#include "core/rx.h"

#include <QWidget>

#include <functional>

class BottomButton;
class CInkWell;
class CheckRow;
class SwitchRow;
class CustomText;
class Page;
class QScrollArea;
class QVBoxLayout;
class SettingEditController;

// Building blocks of the settings screens.

// The text size of their bottom buttons.
inline constexpr double settingButtonSize = 16;

// A text of the settings screens.
CustomText *settingText(const QString &text, double size, const QColor &color = QColor(0xFF141414),
                        const QString &family = QStringLiteral("Medium"));

// The header arrow of a settings screen with an edit cycle: the controller's leave check first, as
// for the window's Back, which this guards with the same check.
std::function<void()> settingLeaveArrow(Page *page, SettingEditController *controller);

// The grey heading above a card.
QWidget *settingHeading(const QString &title);

// The voice card: "남자" ("M") over "여자" ("F"), each checked while the voice has its value.
class GenderCard : public QWidget {
    Q_OBJECT
public:
    GenderCard(Rx<QString> &gender, std::function<void(const QString &gender)> onChoose,
               QWidget *parent = nullptr);
    CheckRow *row(const QString &gender) const;

private:
    CheckRow *m_male;
    CheckRow *m_female;
};

// A switch row showing value; set decides (it may ignore the change, and the switch then goes
// back to what value holds).
SwitchRow *boundSwitchRow(const QString &title, const QString &note, Rx<bool> &value,
                          std::function<void(bool on)> set);

// The line of a screen whose load failed: text (what could not be loaded, how to try again),
// shown while failed holds.
CustomText *settingLoadNotice(const QString &text, Rx<bool> &failed);

// The load state of an edit screen. locked holds the values loaded from the server: until they
// have loaded it takes no input and is drawn dimmed. The returned line says that they could not be
// loaded and how to try again; it shows after a failed load, when button reads "다시 불러오기"
// instead of label, as its tap then loads again.
CustomText *bindLoadState(SettingEditController *controller, QWidget *locked, BottomButton *button,
                          const QString &label);

// What settingEditScreen builds: the scrolling body's column and the bottom button.
struct SettingEditScreen {
    QVBoxLayout *body = nullptr;
    QScrollArea *scroll = nullptr;
    CInkWell *saveButton = nullptr;
};

// Fills page with an edit screen: the page header titled title, whose arrow runs the leave check, a
// scrolling body on the light grey under the line of a failed load, and, below it, the full-width
// "완료" that saves (bindLoadState).
SettingEditScreen settingEditScreen(Page *page, const QString &title, SettingEditController *controller);
