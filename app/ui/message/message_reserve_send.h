#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomText;
class MessageInputRow;
class MessageReserveSendController;
class PopupMenuController;
class ReserveTimeBar;

// A new reservation: the header with the recipients and the more menu, the attachment strip, the
// sending-time bar, the input row and the option grid. Registers its controller when made (a
// left-over one is removed first) and removes it when it goes. After the server took the
// reservation the screen closes, and so does a receiver selection right under it.
class MessageReserveSend : public QWidget {
    Q_OBJECT
public:
    explicit MessageReserveSend(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~MessageReserveSend() override;

    // What every opener does: pushes a new screen on the window's navigator.
    static void open(const QVariantMap &arguments);

    MessageReserveSendController *controller() const;
    MessageInputRow *inputRow() const { return m_inputRow; }
    ReserveTimeBar *timeBar() const { return m_timeBar; }
    QWidget *optionView() const { return m_options; }
    PopupMenuController *menuController() const { return m_menu; }
    // The header's more menu (its entries are tap areas named "reserveMenu...").
    QWidget *moreMenu() const { return m_moreMenu; }

private:
    QWidget *buildTitle();
    QWidget *getMoreMenu();
    QWidget *getOptionView();
    void reserved();

    QPointer<MessageReserveSendController> m_controller;
    PopupMenuController *m_menu = nullptr;
    QPointer<QWidget> m_moreMenu;
    MessageInputRow *m_inputRow = nullptr;
    ReserveTimeBar *m_timeBar = nullptr;
    QWidget *m_options = nullptr;
};
