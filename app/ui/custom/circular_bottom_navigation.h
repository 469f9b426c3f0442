#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// The selected tab of the bottom navigation; set() with the value it holds changes nothing.
class CircularBottomNavigationController : public QObject {
    Q_OBJECT
public:
    explicit CircularBottomNavigationController(std::optional<int> value, QObject *parent = nullptr)
        : QObject(parent), m_value(value) {}

    std::optional<int> value() const { return m_value; }
    void set(std::optional<int> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<int> m_value;
};

// The unread-message dot of the messages tab. One process-wide instance (iconController), set by
// the unread count.
class CircularBottomNewIconController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static CircularBottomNewIconController &iconController();

    std::optional<bool> value() const { return m_value; }
    void set(std::optional<bool> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<bool> m_value = false;
};

struct CircularTabItem {
    QString iconPath; // asset path of a white glyph
    QString title;
    QColor circleColor = Qt::black;
};

struct CircularBottomNavigationOptions {
    double barHeight = 60; // design units
    QColor barColor = Qt::black;
    double circleSize = 52;
    double circleStrokeWidth = 3;
    QColor circleStrokeColor = Qt::white; // the page background
    double iconsSize = 22;
    QColor selectedIconColor = Qt::white;
    QColor normalIconColor = Qt::white;
    int animationDurationMs = 300;
};

// The black bottom bar whose raised selection circle slides to the chosen tab. A tap on a tab that
// is not the selected one puts its index into the selection controller; every change of that
// controller starts the animation and is reported through the callback (previous, current, tapped).
class CircularBottomNavigation : public QWidget {
    Q_OBJECT
public:
    using SelectedCallback =
        std::function<void(std::optional<int> previous, std::optional<int> current, bool tapped)>;

    CircularBottomNavigation(std::vector<CircularTabItem> tabItems,
                             const CircularBottomNavigationOptions &options,
                             SelectedCallback selectedCallback,
                             CircularBottomNavigationController *controller,
                             CircularBottomNewIconController *newIconController, QWidget *parent = nullptr);

    // Bar height + circle size / 2 + stroke width, in pixels.
    int barAreaHeight() const;
    // The circle's position in tabs (previous to current along the curve).
    double selectedPos() const;
    // Per tab: 1 raised and labelled, 0 lowered (previous 1 - t, current t while animating).
    double itemSelectedState(int index) const;
    bool showsNewDot() const { return m_newIcon; }
    // The tap area of tab index, in the bar's coordinates.
    QRect tabRect(int index) const;
    bool isAnimating() const { return m_itemsController.state() == QAbstractAnimation::Running; }

    // The overshooting curve of the selection: cubic (0.27, 1.21), (0.77, 1.09).
    static QEasingCurve selectionCurve();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void selectionChanged();
    void tick(double t);
    // Only the bar, its shadow and the circle take paint and clicks: the page beside the circle
    // shows through and stays tappable.
    void updateMask();
    int tabAt(QPoint pos) const;
    double tabWidth() const;

    std::vector<CircularTabItem> m_items;
    std::vector<QPixmap> m_icons;
    CircularBottomNavigationOptions m_options;
    SelectedCallback m_selectedCallback;
    QPointer<CircularBottomNavigationController> m_controller;
    QPointer<CircularBottomNewIconController> m_newIconController;
    QPixmap m_newDot;

    std::optional<int> m_currentIndex;
    std::optional<int> m_previousIndex;
    QVariantAnimation m_itemsController;
    double m_itemsAnimation = 1;
    std::vector<double> m_itemsSelectedState;
    bool m_tapped = false;
    bool m_newIcon = false;
    int m_pressedTab = -1;
};
