#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>

// Starts Xvfb in xvfb and returns its display (":N"), or an empty text with the reason in error.
// Xvfb picks a free display itself and prints its number once it takes clients: a number guessed
// here could be taken by another suite's server meanwhile. Without -noreset the server resets
// whenever its last client leaves, and a client that connects during the reset is refused.
inline QString startXvfb(QProcess &xvfb, const QStringList &extraArguments, QString *error) {
    xvfb.start(QStringLiteral("Xvfb"),
               QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                           QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                   extraArguments);
    if (!xvfb.waitForStarted(10000)) {
        *error = xvfb.errorString();
        return {};
    }
    (void)QTest::qWaitFor([&] { return xvfb.state() != QProcess::Running || xvfb.canReadLine(); }, 120000);
    const QByteArray number = xvfb.readLine().trimmed();
    if (number.isEmpty() || !std::all_of(number.begin(), number.end(), ::isdigit)) {
        *error = QStringLiteral("Xvfb did not start: ") +
                 QString::fromUtf8(xvfb.readAllStandardError().right(300));
        return {};
    }
    return QStringLiteral(":") + QString::fromLatin1(number);
}
