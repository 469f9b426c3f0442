#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PageCallController;

// The call-history filter dialog "전화필터": four rows, the chosen one ticked. A tap sets the
// controller's filter, runs onChosen and closes the dialog.
class CallFilterPopup : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString value;
        QString label;
    };
    // In the dialog's order: all, missed, outgoing, incoming.
    static const QList<Choice> &choices();

    CallFilterPopup(PageCallController *controller, std::function<void()> onChosen,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(const QString &value);

    QPointer<PageCallController> m_controller;
    std::function<void()> m_onChosen;
};

// The filter dialog of the registered call-history controller; nullptr when there is none.
QWidget *callFilterPopup(std::function<void()> onChosen);
