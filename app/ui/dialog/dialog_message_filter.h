#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PageMessageController;

// The read filter "문자필터" of the message list: "모든문자" and "미확인 문자", the chosen one ticked.
// A tap sets the controller's readType, runs onChosen and closes the dialog; a dismiss changes nothing.
class MessageFilterPopup : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString value;
        QString label;
    };
    // In the dialog's order: all, unread only.
    static const QList<Choice> &choices();

    MessageFilterPopup(PageMessageController *controller, std::function<void()> onChosen,
                       QWidget *parent = nullptr);

private:
    void choose(const QString &value);

    QPointer<PageMessageController> m_controller;
    std::function<void()> m_onChosen;
};

// The filter dialog of the registered message-list controller; nullptr when there is none.
QWidget *messageFilterPopup(std::function<void()> onChosen);
