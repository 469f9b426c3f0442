/*
 * Turns messages into console lines. A record passes the build and level test in log, is masked
 * and laid out by format, and leaves line by line through consoleLine to the installed sink or
 * standard output. consoleLine masks nothing itself, so code that calls it directly must run
 * redactSecrets first.
 */
#include "util/logger.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

ConsoleSink &sink() {
    static ConsoleSink s;
    return s;
}

const char *levelName(Logger::Level level) {
    switch (level) {
    case Logger::Level::Debug:
        return "DEBUG";
    case Logger::Level::Info:
        return "INFO";
    case Logger::Level::Warning:
        return "WARNING";
    case Logger::Level::Error:
        return "ERROR";
    }
    return "";
}

} // namespace

void setConsoleSink(ConsoleSink s) {
    sink() = std::move(s);
}

void consoleLine(const QString &line) {
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString redactSecrets(const QString &text) {
    // Masks up to the line end, since a header value can hold blanks: "Authorization: Basic abc"
    // becomes "Authorization: ***".
    static const QRegularExpression header(
        QStringLiteral(R"(((?:Proxy-)?Authorization["']?\s*[:=]\s*)[^\r\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)[^\s"',}&]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The opening quote belongs to the kept group and the value ends at a delimiter, so
    // loginPw=abc&x=1 becomes loginPw=***&x=1 and quoted JSON keeps its shape.
    static const QRegularExpression keyed(
        QStringLiteral(R"(((?:loginPw|userPw|loginId|password|passwd|user_password|softphone_password|)"
                       R"(auth_token|access_token|token)["']?\s*[:=]\s*["']?)[^&\s"',}]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(header, QStringLiteral("\\1***"));
    out.replace(bearer, QStringLiteral("\\1***"));
    out.replace(keyed, QStringLiteral("\\1***"));
    return out;
}

Logger::Logger(Level minimum, int lineLength) : m_minimum(minimum), m_lineLength(lineLength) {}

QStringList Logger::format(Level level, const QString &message) const {
    // Mask before splitting: the patterns allow line breaks around ":" or "=", which separate
    // lines would hide.
    const QString text = redactSecrets(message);
    if (m_lineLength <= 0)
        return {QStringLiteral("[%1] %2").arg(QLatin1String(levelName(level)), text)};
    // The rule sets only the width of the border; longer message lines are not wrapped.
    const QString rule = QString(m_lineLength, QChar(0x2500));
    QStringList lines{QChar(0x250C) + rule};
    lines << QStringLiteral("%1 %2").arg(QChar(0x2502), QLatin1String(levelName(level)));
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << QStringLiteral("%1 %2").arg(QChar(0x2502), line);
    lines << QChar(0x2514) + rule;
    return lines;
}

void Logger::log(Level level, const QString &message) const {
    // Relies on Level being declared in rising severity.
    if (!developmentBuild() || level < m_minimum)
        return;
    for (const QString &line : format(level, message))
        consoleLine(line);
}

const Logger &mainLogger() {
    static const Logger instance(Logger::Level::Info, 0);
    return instance;
}

const Logger &logger() {
    static const Logger instance(Logger::Level::Debug, 50);
    return instance;
}
