#pragma once

#include "xvfb_process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

// An X server of the suite's own (Xvfb) and the tools that look at and drive its windows from
// outside, as a teacher would meet them: xwininfo, xdotool and ImageMagick's import. Programs
// started on it get a home of their own (settings and runtime folders under home).
class XDesktop {
public:
    struct Window {
        QString id;
        QRect geometry;
        bool viewable = false;
    };

    ~XDesktop() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    // Empty when the server runs, else why not (a missing tool among them).
    QString start(const QString &home) {
        for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("xwininfo"),
                                    QStringLiteral("xdotool"), QStringLiteral("import")})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(tool);
        m_home = home;
        QDir(home).mkpath(QStringLiteral("config/Tarnwell"));
        QDir(home).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString error;
        m_display = startXvfb(m_xvfb, {QStringLiteral("-dpi"), QStringLiteral("96")}, &error);
        return m_display.isEmpty() ? error : QString();
    }

    QString display() const { return m_display; }
    QString settingsFile() const { return m_home + QStringLiteral("/config/Tarnwell/Marvik.ini"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/runtime"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    QByteArray run(const QString &tool, const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(tool, args);
        p.waitForFinished(15000);
        return p.readAllStandardOutput();
    }

    // The windows named name (their title), from the whole tree.
    QList<Window> windowsNamed(const QString &name) const {
        QList<Window> found;
        static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"([^\"]*)\""));
        const QString tree = QString::fromUtf8(
            run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}));
        for (const QString &l : tree.split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (m.hasMatch() && m.captured(2) == name)
                found.append(window(m.captured(1)));
        }
        return found;
    }

    Window window(const QString &id) const {
        const QString info = QString::fromUtf8(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}));
        const auto value = [&](const char *key) {
            return QRegularExpression(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        return {id,
                QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                      value("Height")),
                info.contains(QStringLiteral("Map State: IsViewable"))};
    }

    // The first shown window of that name and size (any size when empty).
    std::optional<Window> shownWindow(const QString &name, QSize size = {}) const {
        for (const Window &w : windowsNamed(name))
            if (w.viewable && (size.isEmpty() || w.geometry.size() == size))
                return w;
        return std::nullopt;
    }

    // Keys as xdotool names them, typed into the window under the pointer, which is put on w
    // first; delayMs apart.
    void keys(const Window &w, const QStringList &names, int delayMs = 100) const {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(w.geometry.center().x()),
                                        QString::number(w.geometry.center().y())});
        run(QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + names);
    }

    QImage shot(const Window &w) const {
        return QImage::fromData(
                   run(QStringLiteral("import"), {QStringLiteral("-window"), w.id, QStringLiteral("png:-")}),
                   "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_home;
};
