#pragma once

#include "controller/intro_controller.h"
#include "core/widgets/page.h"

#include <QPixmap>
#include <QPointer>
#include <QUrl>

// The first screen, and the one every sign-out returns to: the welcome picture, the product name
// and, once the start-up checks are done, the buttons to sign in or to sign up.
class Intro : public Page {
    Q_OBJECT
public:
    explicit Intro(QWidget *parent = nullptr);

    // The intro alone on the window's stack: at start-up and at the end of every session.
    static void open();

    // The service's sign-up page.
    static QUrl signUpUrl();

    // A Back request: the first one only warns; a second within 2 s ends the program.
    // True when the route may close.
    bool onBackPressed();

    IntroController *controller() const { return m_controller; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTitle();
    QWidget *buildButtons();

    QPointer<IntroController> m_controller;
    QPixmap m_background;
};
