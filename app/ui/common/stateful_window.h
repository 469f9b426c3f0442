#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Every screen's frame: the application's title bar on top, the screen filling the rest.
class StatefulWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the title bar of a new frame. The window's title bar lives above the kit: the
    // application sets it at start-up; until then a frame has none.
    using TitleBarFactory = std::function<QWidget *(QWidget *parent)>;
    static void setTitleBar(TitleBarFactory make);

    // Takes the screen (reparented into this frame).
    explicit StatefulWindow(QWidget *screen, QWidget *parent = nullptr);

    // Fills page with a frame around screen; for pages that build their content in their constructor.
    static StatefulWindow *wrap(QWidget *page, QWidget *screen);

    QWidget *screen() const { return m_screen; }
    // The title bar the factory made, as its own type (nullptr without one).
    template <class Bar> Bar *titleBar() const { return qobject_cast<Bar *>(m_title.data()); }

private:
    QPointer<QWidget> m_title;
    QWidget *m_screen;
};
