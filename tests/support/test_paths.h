#pragma once

// Where a suite finds the source tree, the build tree and the shared fixtures. Read at run time
// (from ctest's environment, else from the build tree's CMakeCache.txt beside the executable)
// rather than compiled in, so a clone in another folder hits the same compiler cache.

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace marvik::test {

inline QString cachedPath(const char *variable, const QByteArray &cacheKey) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString buildDir = QCoreApplication::applicationDirPath();
    if (cacheKey.isEmpty())
        return buildDir;
    QFile cache(buildDir + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(cacheKey + ':'))
            return QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    }
    return {};
}

inline QString sourceDir() {
    return cachedPath("MARVIK_SOURCE_DIR", "Marvik_SOURCE_DIR");
}
inline QString binaryDir() {
    return cachedPath("MARVIK_BINARY_DIR", {});
}
inline QString sharedFixtures() {
    return cachedPath("MARVIK_SHARED_FIXTURES", "MARVIK_SHARED_FIXTURES");
}

} // namespace marvik::test
