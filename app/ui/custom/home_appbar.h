#pragma once

#include <QWidget>

#include <functional>

class PopupMenuController;

struct HomeAppbarOptions {
    std::function<void()> filterClick;
    std::function<void()> searchClick;
    std::function<void()> recordClick;
    std::function<void()> plusClick;
    PopupMenuController *popupMenuController = nullptr; // a new one is made when absent
    QWidget *moreMenu = nullptr;                        // content of the pop-up menu behind the "more" icon
};

// The header of the five tab pages: the title, then the buttons that have a callback in the fixed
// order filter, plus, search, record, then the "more" icon when a menu is given. 70 units high.
class HomeAppbar : public QWidget {
    Q_OBJECT
public:
    HomeAppbar(const QString &title, double topInset, const HomeAppbarOptions &options = {},
               QWidget *parent = nullptr);

    PopupMenuController *popupMenuController() const { return m_menuController; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PopupMenuController *m_menuController = nullptr;
};
