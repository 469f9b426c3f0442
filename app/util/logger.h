#pragma once

#include <QString>

#include <functional>

// Where console lines go: standard output unless a test replaces the sink.
using ConsoleSink = std::function<void(const QString &line)>;
void setConsoleSink(ConsoleSink sink); // an empty sink restores standard output
void consoleLine(const QString &line);

// Masks passwords, tokens and authorization headers wherever a text is printed.
QString redactSecrets(const QString &text);

// A console logger that prints only in development builds (builds with assertions).
class Logger {
public:
    enum class Level { Debug, Info, Warning, Error };
    // lineLength 0 prints records as they are; otherwise a pretty printer boxes them.
    Logger(Level minimum, int lineLength);

    void d(const QString &message) const { log(Level::Debug, message); }
    void i(const QString &message) const { log(Level::Info, message); }
    void w(const QString &message) const { log(Level::Warning, message); }
    void e(const QString &message) const { log(Level::Error, message); }
    void log(Level level, const QString &message) const;

    static constexpr bool developmentBuild() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
    // The lines a record is printed as (used by log; exposed for tests of release builds).
    QStringList format(Level level, const QString &message) const;

private:
    Level m_minimum;
    int m_lineLength;
};

// The entry point's logger (level info).
const Logger &mainLogger();
// The pretty-printing logger of the logging utilities (line length 50).
const Logger &logger();
