#pragma once

#include <QObject>

class QWidget;

// Escape (and the Back key) in one place for every window of the program: the layer over the window
// (an open menu) closes first; else the window's navigator takes it as a Back (Navigator::back:
// the top dialog, else the top page's own Back). Screens never catch the key themselves. Popups
// and modal windows of the platform (a file dialog) keep their own Escape.
class BackRouter : public QObject {
    Q_OBJECT
public:
    // Installs the router on the application once; every navigator asks for it.
    static void ensureInstalled();
    // A Back request in window, as Escape makes it. False when nothing in window takes Back.
    static bool route(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
