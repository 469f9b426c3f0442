#pragma once

#include <QString>

typedef struct _GstElement GstElement;

// Where the audio of a call comes from and goes to. Every function returns a new
// floating element, or null when it cannot be made.
namespace marvik::media::devices {

// The system's default input (a real capture device, never a stand-in that
// records silence): null when the machine has no microphone.
GstElement *systemSource();
// A live sine tone, for machines without sound devices.
GstElement *toneSource(double frequency);
// A bin described in gst-launch syntax, with one source pad.
GstElement *describedSource(const QString &description);
// Silence, for a session given no microphone.
GstElement *silentSource();

// The system's default output, or a sink that only lets the audio be counted.
GstElement *playbackSink(bool countingOnly);

bool hasElement(const char *factory);

} // namespace marvik::media::devices
