#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class PopupMenuController;
class CustomIconButton;

struct MarvikAppbarOptions {
    QString appbarTitle{};
    QWidget *titleElement = nullptr;                    // replaces appbarTitle
    QWidget *moreMenu = nullptr;                        // content of the pop-up menu behind the "more" icon
    PopupMenuController *popupMenuController = nullptr; // a new one is made when absent
    bool isMoreMenuShow = false;
    std::function<void()> moreMenuCallback{};
    std::function<void()> deleteCallback{};
    QWidget *receiverElement = nullptr;
};

// The page header of the secondary screens: back arrow, title, optional more menu, second more
// icon, "삭제" action and an element at the right end. 70 units high.
class MarvikAppbar : public QWidget {
    Q_OBJECT
public:
    MarvikAppbar(std::function<void()> backCallback, double topPadding,
                 const MarvikAppbarOptions &options = {}, QWidget *parent = nullptr);

    PopupMenuController *popupMenuController() const { return m_menuController; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_topPadding;
    PopupMenuController *m_menuController = nullptr;
};
