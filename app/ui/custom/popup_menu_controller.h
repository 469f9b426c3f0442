#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Opens and closes a pop-up menu anchored to a control: the menu under the anchor with a pointing
// arrow, the rest of the window dimmed; a click outside the menu closes it.
class PopupMenuController : public QObject {
    Q_OBJECT
public:
    explicit PopupMenuController(QObject *parent = nullptr) : QObject(parent) {}

    // The menu content is borrowed: it goes back to being hidden (and unparented from the overlay)
    // when the menu closes.
    void attach(QWidget *anchor, QWidget *menu);
    void showMenu();
    void hideMenu();
    bool isShowing() const { return !m_overlay.isNull(); }
    QWidget *overlay() const { return m_overlay; }

Q_SIGNALS:
    void menuShown();
    void menuHidden();

private:
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_menu;
    QPointer<QWidget> m_overlay;
};
