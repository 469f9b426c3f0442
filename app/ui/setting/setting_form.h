#pragma once

#include <QWidget>

#include <functional>

class CInkWell;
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
CustomText *settingHeading(const QString &title);
// A small grey note.
CustomText *settingNote(const QString &text);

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
