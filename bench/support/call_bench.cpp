/*
 * Gives the call benches their common frame. callBenchMain turns the process into the calling peer
 * or sets up the application and hands over to the bench, which can then bring up the server, wait
 * on conditions while events run, and reduce its timings to percentiles. PaintWatch filters the
 * events of the whole application, so it needs a live QApplication and an arm() before each
 * measurement.
 */
#include "call_bench.h"
#include "calling_peer.h"
#include "kamailio_fixture.h"
#include "wiring.h"

#include <QApplication>
#include <QLoggingCategory>

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>

PaintWatch::PaintWatch(const QElapsedTimer &clock, const QString &pageName)
    : m_clock(clock), m_pageName(pageName) {
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch() {
    qApp->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Paint || !m_armed)
        return false;
    // Climbs from the painted widget through its parents, so a paint of a button on the page
    // counts as the page's.
    for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
        if (w->objectName() == m_pageName) {
            m_painted = m_clock.nsecsElapsed();
            m_armed = false;
            break;
        }
    return false;
}

double percentile(QList<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    // Rounds to the nearest index: for ten values, p = 0.5 gives int(4.5 + 0.5) = 5, the sixth
    // smallest, and p = 0.95 gives 9, the largest.
    const qsizetype at = std::min(values.size() - 1, qsizetype(p * double(values.size() - 1) + 0.5));
    return values[at];
}

bool waitFor(const std::function<bool()> &done, int ms, const char *what) {
    if (QTest::qWaitFor(done, ms))
        return true;
    std::fprintf(stderr, "%s: timed out waiting for %s\n", qPrintable(QCoreApplication::applicationName()),
                 what);
    return false;
}

bool startKamailio(KamailioFixture &kamailio, const QString &user, const QString &password) {
    if (!KamailioFixture::available()) {
        std::fprintf(stderr, "kamailio with websocket and tls modules is not installed\n");
        return false;
    }
    kamailio.addUser(user, password);
    kamailio.addUser(callingPeerNumber, callingPeerPassword);
    if (!kamailio.start()) {
        std::fprintf(stderr, "kamailio: %s\n", qPrintable(kamailio.error()));
        return false;
    }
    return true;
}

int callBenchMain(int argc, char **argv, const std::function<int(int calls)> &run, int defaultCalls) {
    // Comes before the QApplication below, since runCallingPeer makes its own and a process can
    // hold just one.
    if (isCallingPeer())
        return runCallingPeer(argc, argv);
    QApplication app(argc, argv);
    // The engine opens its screens through the program's hooks, as in the program.
    Wiring::install();
    QLoggingCategory::setFilterRules(QStringLiteral("marvik.sip.trace=false"));
    return run(argc > 1 ? std::max(1, atoi(argv[1])) : defaultCalls);
}
