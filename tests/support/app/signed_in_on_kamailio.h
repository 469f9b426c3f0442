#pragma once

#include "loopback_service.h"
#include "signed_in_app.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class SkippingClock;

// The program signed in through its own start-up against the seeded stand-in and a Kamailio on
// loopback, on the home screen: the service (whose seed a case may change before start) and the
// program on it, which goes first.
struct SignedInOnKamailio {
    // extraUsers: more SIP users (number, password) on Kamailio; waitForRegistration: until the
    // engine registered too. Empty when it worked; otherwise what did not happen.
    QString start(const QList<QPair<QString, QString>> &extraUsers = {}, bool waitForRegistration = true);

    // Types number on the home screen's dial pad and presses its call key; the clock steps past
    // the key's repeat interval, since cases follow each other faster than a teacher would.
    void pressCall(const QString &number, SkippingClock &clock);

    LoopbackService service;
    std::unique_ptr<SignedInApp> app;
};
