#pragma once

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

// Pages side by side, one per view width. Reports every page its position reaches: by a swipe, a
// jump, and each page passed during an animated move.
class HomePageView : public QWidget {
    Q_OBJECT
public:
    explicit HomePageView(int initialPage, QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int pageCount() const { return int(m_pages.size()); }
    QWidget *pageAt(int index) const;
    // In pages: 2.5 is half-way between pages 2 and 3.
    double position() const { return m_position; }
    // The page last reported (the nearest to the position).
    int currentPage() const { return m_reportedPage; }

    void jumpToPage(int page);
    void animateToPage(int page, int durationMs, const QEasingCurve &curve);
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPosition(double position);
    void placePages();

    std::vector<QWidget *> m_pages;
    double m_position;
    int m_reportedPage;
    QVariantAnimation m_animation;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragStartPosition = 0;
};
