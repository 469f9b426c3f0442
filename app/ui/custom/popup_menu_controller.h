#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Opens and closes a pop-up menu anchored to a control; a click outside the menu closes it.
class PopupMenuController : public QObject {
    Q_OBJECT
public:
    enum class Look {
        Pointed,  // under the anchor with a pointing arrow, the rest of the window dimmed
        DropDown, // right under the anchor, its right edge on the anchor's, nothing dimmed
    };

    explicit PopupMenuController(QObject *parent = nullptr, Look look = Look::Pointed)
        : QObject(parent), m_look(look) {}

    // The menu content is borrowed: it goes back to being hidden (and unparented from the overlay)
    // when the menu closes.
    void attach(QWidget *anchor, QWidget *menu);
    void showMenu();
    void hideMenu();
    bool isShowing() const { return !m_overlay.isNull(); }
    QWidget *overlay() const { return m_overlay; }
    Look look() const { return m_look; }

Q_SIGNALS:
    void menuShown();
    void menuHidden();

private:
    const Look m_look;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_menu;
    QPointer<QWidget> m_overlay;
};
