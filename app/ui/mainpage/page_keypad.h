#pragma once

#include <QPointer>
#include <QWidget>

class CInkWell;
class FitText;
class KeypadController;
class QLabel;
class CustomText;

// The dial pad tab: the typed number, the card of the matching contact and the keys. Typing on the
// computer keyboard works while the page has the keyboard focus.
class PageKeypad : public QWidget {
    Q_OBJECT
public:
    explicit PageKeypad(QWidget *parent = nullptr);

    KeypadController *controller() const;
    // The tap area of a key face ("0".."9", "*", "#", "call", "delete").
    CInkWell *key(const QString &face) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildUpperArea();
    QWidget *buildCard();
    QWidget *buildKeys();
    void updateMoreLine();

    // Gone once the session ended: the page then does nothing until the home screen goes.
    QPointer<KeypadController> m_controller;
    FitText *m_number = nullptr;
    QWidget *m_cardArea = nullptr;
    CustomText *m_moreText = nullptr;
    QWidget *m_moreArrow = nullptr;
};
