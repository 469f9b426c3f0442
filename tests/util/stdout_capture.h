#pragma once

#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

// What run prints to the standard output (the helpers' console lines).
inline QString captureStdout(const std::function<void()> &run) {
    std::fflush(stdout);
    QTemporaryFile file;
    if (!file.open())
        return {};
    const int saved = ::dup(fileno(stdout));
    ::dup2(file.handle(), fileno(stdout));
    run();
    std::fflush(stdout);
    ::dup2(saved, fileno(stdout));
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}
