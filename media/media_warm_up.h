#pragma once

#include <QObject>

#include <functional>

namespace marvik::media {

// GStreamer, the plugins a call uses and the DTLS identity, readied once per process on a worker
// thread: the first call then starts as fast as the later ones, and the UI thread never waits on
// the plugin registry or on a key being made.
namespace warm_up {

// Starts the work unless it began already; systemDevices also looks the sound devices up once.
void start(bool systemDevices);
// Runs then on the UI thread once the work has ended (on the next turn when it has already),
// never after context is gone. Starts the work when nothing did.
void whenReady(QObject *context, std::function<void()> then, bool systemDevices);

} // namespace warm_up

} // namespace marvik::media
