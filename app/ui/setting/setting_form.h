#pragma once

#include "core/rx.h"

#include <QWidget>

#include <functional>

class CInkWell;
class CheckRow;
class SwitchRow;
class CustomText;
class Page;
class QScrollArea;
class QVBoxLayout;
class SettingEditController;

// Building blocks of the settings edit screens.

// A white, rounded, bordered card around content.
class SettingBlock : public QWidget {
    Q_OBJECT
public:
    explicit SettingBlock(QWidget *content, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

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

// What settingEditScreen builds: the scrolling body's column and the bottom button.
struct SettingEditScreen {
    QVBoxLayout *body = nullptr;
    QScrollArea *scroll = nullptr;
    CInkWell *saveButton = nullptr;
};

// Fills page with an edit screen in the window frame: the page header titled title, whose arrow
// runs the leave check, a scrolling body and, below it, the full-width "완료" that saves. The
// window's Back is guarded by the same check.
SettingEditScreen settingEditScreen(Page *page, const QString &title, SettingEditController *controller);
