#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// Runs work once, ms from now on the current Clock, while context lives; the timer removes itself
// once it has fired.
void afterDelay(qint64 ms, QObject *context, std::function<void()> work);
