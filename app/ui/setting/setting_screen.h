#pragma once

#include <QColor>
#include <QString>

#include <functional>

class BottomButton;
class CustomText;
class Page;
class QScrollArea;
class QWidget;

class SettingEditController;

// The frame the settings screens share: the page header with its title and back arrow, the body
// (scrolling or not) and an optional part fixed at the bottom, inside the window's title-bar frame.
// The arrow closes the screen, or, for a screen of the edit cycle, asks its leave question first
// (as the window's Back does).
struct SettingScreen {
    QString objectName;
    QString title;
    SettingEditController *edit = nullptr;
    QWidget *body = nullptr;
    QWidget *bottom = nullptr;
    bool scrolls = true;
    QColor background = Qt::white;

    // Builds the frame into page; the scroll area around the body, when it scrolls.
    QScrollArea *build(Page *page) const;
};

// The bottom button of the settings screens (16-unit text); objectName names its tap area.
BottomButton *settingBottomButton(const QString &objectName, const QString &text,
                                  std::function<void()> onTap);
// A text of the settings screens.
CustomText *settingText(const QString &text, double size, const QColor &color = QColor(0xFF141414),
                        const QString &family = QStringLiteral("Medium"));
