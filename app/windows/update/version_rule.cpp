/*
 * Packs a dotted version text into one integer, so that comparing two versions is a single number
 * comparison and a text that does not parse never counts as older.
 */
#include "windows/update/version_rule.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int maxComponents = 4;
// One more than the largest four-digit component, so no component can spill into the one before
// it.
constexpr qint64 componentBase = 10000;

QString withoutBuild(const QString &version) {
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    return (plus < 0 ? version : version.left(plus)).trimmed();
}

} // namespace

std::optional<qint64> VersionRule::getVersionSum(const QString &version) {
    const QString text = withoutBuild(version);
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > maxComponents)
        return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    qint64 sum = 0;
    for (int i = 0; i < maxComponents; ++i) {
        qint64 component = 0;
        if (i < parts.size()) {
            if (!digits.match(parts[i]).hasMatch())
                return std::nullopt;
            component = parts[i].toLongLong();
        }
        sum = sum * componentBase + component;
    }
    return sum;
}

bool VersionRule::isOlder(const QString &installed, const QString &server) {
    const std::optional<qint64> mine = getVersionSum(installed);
    const std::optional<qint64> theirs = getVersionSum(server);
    return mine && theirs && *mine < *theirs;
}

QString VersionRule::installedVersion() {
    return withoutBuild(QStringLiteral(MARVIK_VERSION_TEXT));
}
