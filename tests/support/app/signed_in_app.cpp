/*
 * Runs the program's start-up and reports the first step that fails as text; the destructor stops
 * the engine before the controllers go.
 */
#include "signed_in_app.h"

SignedInApp::~SignedInApp() {
    if (engine)
        engine->closeListen();
    Get::reset();
}

QString SignedInApp::start(bool waitForRegistration, int timeoutMs) {
    startApp(control, nullptr, {});
    if (!QTest::qWaitFor(
            [] { return rootScreen() && qobject_cast<Home *>(rootScreen()->navigator()->topPage()); },
            timeoutMs))
        return QStringLiteral("the home screen did not show");
    engine = Get::existing<SoftphoneController>();
    if (!engine)
        return QStringLiteral("no calling engine");
    // engine is checked on every poll, since the QPointer turns null if the engine goes meanwhile.
    if (waitForRegistration &&
        !QTest::qWaitFor([this] { return engine && engine->registered.value(); }, timeoutMs))
        return QStringLiteral("the engine did not register");
    return {};
}
