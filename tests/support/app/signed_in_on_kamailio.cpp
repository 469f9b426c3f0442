/*
 * Starts the service first and the program on it second, and enters calls through the keypad
 * controller and a mouse click on the call key.
 */
#include "signed_in_on_kamailio.h"
#include "skipping_clock.h"

#include "ui/custom/c_ink_well.h"
#include "ui/mainpage/keypad_controller.h"

QString SignedInOnKamailio::start(const QList<QPair<QString, QString>> &extraUsers,
                                  bool waitForRegistration) {
    // When the service fails, its text is returned and no app is made.
    if (const QString error = service.start(extraUsers); !error.isEmpty())
        return error;
    app = std::make_unique<SignedInApp>();
    return app->start(waitForRegistration);
}

void SignedInOnKamailio::pressCall(const QString &number, SkippingClock &clock) {
    auto *keypad = Get::existing<KeypadController>();
    QVERIFY(keypad);
    for (const QChar digit : number)
        keypad->setKeyNum(QString(digit));
    auto *key = rootScreen()->navigator()->topPage()->findChild<CInkWell *>(QStringLiteral("keypadCall"));
    QVERIFY(key);
    // For an interval of 300 the clock skips 301.
    clock.skip(key->interval() + 1);
    QTest::mouseClick(key, Qt::LeftButton);
}
