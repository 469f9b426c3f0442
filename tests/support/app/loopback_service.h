#pragma once

#include "kamailio_fixture.h"
#include "test_ca.h"

#include "sandbox_server.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <memory>

// The seeded stand-in service and a Kamailio on loopback, with the program's settings file
// pointed at both and a preference store of its own holding the seeded teacher's sign-in.
// For suites that link marvik_app and marvik_sandbox.
class LoopbackService {
public:
    marvik::sandbox::SeedOptions seed;
    KamailioFixture kamailio{QStringLiteral("127.0.0.1")};
    marvik::sandbox::SandboxServer server;

    ~LoopbackService();

    // extraUsers: more SIP users (number, password) registered on Kamailio. Empty error when it worked.
    QString start(const QList<QPair<QString, QString>> &extraUsers = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<Preference> m_prefs;
};
