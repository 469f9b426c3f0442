#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class KamailioFixture;

// What the call benches share: Kamailio with the two engines' users, one clock, the first paint of
// a call screen, percentiles, and the main that hands over to the calling peer.

// The first paint of the page named pageName (or a widget on it) after arm(), on clock's time in
// nanoseconds; -1 until then. Watches the whole application.
class PaintWatch : public QObject {
public:
    PaintWatch(const QElapsedTimer &clock, const QString &pageName);
    ~PaintWatch() override;
    void arm() { m_painted = -1, m_armed = true; }
    qint64 painted() const { return m_painted; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QElapsedTimer &m_clock;
    const QString m_pageName;
    bool m_armed = false;
    qint64 m_painted = -1;
};

// The value below which the fraction p of values lie (nearest rank).
double percentile(QList<double> values, double p);

// Runs the event loop until done() or ms have passed; says on stderr what did not happen.
bool waitFor(const std::function<bool()> &done, int ms, const char *what);

// Starts kamailio with user (this process's engine) and the calling peer; false, said on stderr,
// when it cannot run.
bool startKamailio(KamailioFixture &kamailio, const QString &user, const QString &password);

// The bench's main: the calling peer when this process is one, else run(calls) in an application,
// calls from the first argument or defaultCalls.
int callBenchMain(int argc, char **argv, const std::function<int(int calls)> &run, int defaultCalls);
