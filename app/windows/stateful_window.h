#pragma once

#include <QWidget>

class CreateWindowTitle;

// Every screen's frame: the application's title bar on top, the screen filling the rest.
class StatefulWindow : public QWidget {
    Q_OBJECT
public:
    // Takes the screen (reparented into this frame).
    explicit StatefulWindow(QWidget *screen, QWidget *parent = nullptr);

    // Fills page with a frame around screen; for pages that build their content in their constructor.
    static StatefulWindow *wrap(QWidget *page, QWidget *screen);

    QWidget *screen() const { return m_screen; }
    CreateWindowTitle *titleBar() const { return m_title; }

private:
    CreateWindowTitle *m_title;
    QWidget *m_screen;
};
