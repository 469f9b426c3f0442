#pragma once

#include "ui/custom/bottom_button.h"
#include "ui/custom/marvik_appbar.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

// The frame every secondary screen stands on, inside the window's title-bar frame: the page header
// with its title and actions, the screen's parts under it and, when it has one, the bottom button.
// It paints the page's own background: the look the program starts with is the dark theme's.
class ScreenFrame : public QWidget {
    Q_OBJECT
public:
    // Fills page with the frame. The header's arrow runs onBack; by default it closes page when
    // page is the top page.
    ScreenFrame(QWidget *page, const QColor &background, const MarvikAppbarOptions &header,
                std::function<void()> onBack = {});

    MarvikAppbar *header() const { return m_header; }
    // The screen's parts under the header, top to bottom.
    QVBoxLayout *column() const { return m_column; }
    // Adds body in a scroll area on the page's background that takes the height left and scrolls up
    // and down only.
    QScrollArea *addScrollingBody(QWidget *body, const QString &objectName);
    // Adds the full-width button across the bottom; objectName names it unless empty.
    BottomButton *addBottomButton(const QString &objectName, const QString &label,
                                  std::function<void()> onTap);
    BottomButton *addBottomButton(const QString &objectName, const QString &label, double fontSize,
                                  std::function<void()> onTap);

private:
    MarvikAppbar *m_header;
    QVBoxLayout *m_column;
};
