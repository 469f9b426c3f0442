// How long the real client takes to read a list reply, from the request to the success callback,
// against the stand-in on loopback: message-list pages of 10k, 40k and 160k small records, and a
// 32 MiB reply of empty records.
//
//   bench_replies [--limit SECONDS] [CASE...]    CASE: a record count, or "32MiB"
#include "api_fixture.h"
#include "list_replies.h"

#include "util/app_settings.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 3;

// Milliseconds until the reply was read, or -1 when it failed or took longer than limitMs.
qint64 readOnce(ApiFixture &f, const QString &caseName, qint64 limitMs) {
    bool done = false;
    bool ok = false;
    QElapsedTimer timer;
    timer.start();
    if (caseName == QLatin1String("32MiB")) {
        f.api->getVersionQuietly([&](const auto &) { done = ok = true; },
                                 [&](const ApiReply &) { done = true; });
    } else {
        f.api->getMessageList([&](const auto &) { done = ok = true; }, 1, QString(), 100,
                              [&] { done = true; });
    }
    if (!QTest::qWaitFor([&] { return done; }, int(limitMs)))
        return -1;
    return ok ? timer.elapsed() : -1;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList cases = app.arguments().mid(1);
    qint64 limitMs = 900 * 1000;
    if (cases.size() >= 2 && cases.first() == QLatin1String("--limit")) {
        limitMs = cases.at(1).toLongLong() * 1000;
        cases = cases.mid(2);
    }
    if (cases.isEmpty())
        cases = {QStringLiteral("10000"), QStringLiteral("40000"), QStringLiteral("160000"),
                 QStringLiteral("32MiB")};

    const auto ca = TestCa::create();
    if (!ca)
        return 1;
    ApiFixture f(*ca);
    // The cost of reading by size, up to the byte cap: far more values than a real reply may hold
    // (the shipped value cap refuses these replies before they cost anything).
    AppSettings settings = AppSettings::current();
    settings.replyMaxValues = 100000000;
    AppSettings::setCurrent(settings);
    std::printf("%-8s %10s %12s %12s\n", "case", "bytes", "best ms", "median ms");
    for (const QString &caseName : cases) {
        const bool filled = caseName == QLatin1String("32MiB");
        const QByteArray body = filled ? list_replies::versionFilledTo(32 * 1024 * 1024 - 1024)
                                       : list_replies::messageList(caseName.toInt());
        f.server->clearScripts();
        f.server->script(
            "GET", filled ? QStringLiteral("/app/version/windows") : QStringLiteral("/message/list/101"),
            marvik::sandbox::Reply::json(body));
        QList<qint64> times;
        for (int i = 0; i < runs; ++i) {
            const qint64 ms = readOnce(f, caseName, limitMs);
            if (ms < 0)
                break;
            times << ms;
        }
        if (times.size() < runs) {
            std::printf("%-8s %10lld %12s %12s\n", qPrintable(caseName), qlonglong(body.size()), "failed or",
                        qPrintable(QStringLiteral("> %1 s").arg(limitMs / 1000)));
            std::fflush(stdout);
            // A reply still being read keeps the client busy: the remaining cases would wait on it.
            return 2;
        }
        std::sort(times.begin(), times.end());
        std::printf("%-8s %10lld %12lld %12lld\n", qPrintable(caseName), qlonglong(body.size()),
                    qlonglong(times.first()), qlonglong(times.at(runs / 2)));
        std::fflush(stdout);
    }
    return 0;
}
