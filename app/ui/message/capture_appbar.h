#pragma once

#include <QWidget>

#include <functional>

class PopupMenuController;

// What the conversation hands its header.
struct CaptureAppbarParts {
    std::function<void()> back;
    std::function<void()> search;
    QWidget *moreMenu = nullptr;                   // the more menu's body
    PopupMenuController *menuController = nullptr; // shows and hides it
    QWidget *titleElement = nullptr;               // the title block
    double topPadding = 0;                         // left free above the contents (units)
};

// The conversation's header, 70 units high: back arrow, the title block taking the free width,
// the search button and the more button with its menu below it.
class CaptureAppbar : public QWidget {
    Q_OBJECT
public:
    static constexpr double barHeight = 70;

    explicit CaptureAppbar(const CaptureAppbarParts &parts, QWidget *parent = nullptr);

    // The full width and 70 units.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
