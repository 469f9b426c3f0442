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
    std::function<void()> cancel;                  // "취소" of capture mode
};

// The conversation's header, 70 units high: back arrow, the title block taking the free width,
// the search button and the more button with its menu below it. In capture mode only "대화캡쳐" and,
// at the right, "취소".
class CaptureAppbar : public QWidget {
    Q_OBJECT
public:
    static constexpr double barHeight = 70;

    explicit CaptureAppbar(const CaptureAppbarParts &parts, QWidget *parent = nullptr);

    // The full width and 70 units.
    QSize sizeHint() const override;

    void setCaptureMode(bool on);
    bool isCaptureMode() const { return m_captureMode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> m_normal;
    QList<QWidget *> m_capture;
    bool m_captureMode = false;
};
