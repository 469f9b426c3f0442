/*
 * Links a given source to a fakesink in a private pipeline and reports one outcome: the first
 * buffer means success, while a bus error, end of stream, a failed start or the timeout gives an
 * error text. GStreamer's threads touch only the shared Relay, which posts the outcome to finish.
 * The first outcome to get there wins: finish stops the timer and the pipeline, calls the
 * callback, then schedules the probe's deletion, so the object owns itself from start onwards.
 */
#include "media/microphone_probe.h"

#include "media/pipeline_census.h"
#include "media/ui_queue.h"

#include <gst/gst.h>

#include <atomic>

namespace marvik::media {

// Held through shared_ptr by the probe, the pad probe and the bus handler, so a callback still
// running on a GStreamer thread has a valid Relay even after the MicrophoneProbe is deleted.
struct MicrophoneProbe::Relay {
    QPointer<MicrophoneProbe> probe;
    std::atomic<bool> gotAudio{false};

    void report(const QString &error) {
        postToUi(probe, [error](MicrophoneProbe *p) { p->finish(error); });
    }
};

namespace {

GstPadProbeReturn onBuffer(GstPad *, GstPadProbeInfo *, gpointer data) {
    auto *relay = static_cast<std::shared_ptr<MicrophoneProbe::Relay> *>(data)->get();
    // Buffers keep coming until the pipeline stops; the exchange lets just the first one post a
    // report.
    if (!relay->gotAudio.exchange(true))
        relay->report({});
    return GST_PAD_PROBE_OK;
}

GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data) {
    auto *relay = static_cast<std::shared_ptr<MicrophoneProbe::Relay> *>(data)->get();
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        relay->report(QStringLiteral("the microphone failed: %1")
                          .arg(QString::fromUtf8(error ? error->message : "unknown error")));
        g_clear_error(&error);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        relay->report(QStringLiteral("the microphone stopped at once"));
    }
    // Dropping a message from a sync handler leaves its unref to us.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void freeRelay(gpointer data) {
    delete static_cast<std::shared_ptr<MicrophoneProbe::Relay> *>(data);
}

} // namespace

MicrophoneProbe::MicrophoneProbe(Done done) : m_done(std::move(done)), m_relay(std::make_shared<Relay>()) {
    m_relay->probe = this;
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { finish(QStringLiteral("the microphone gave no audio")); });
}

MicrophoneProbe::~MicrophoneProbe() {
    stop();
}

// Clearing m_pipeline at the end makes a second call do nothing, which matters because finish
// calls this and the destructor calls it again.
void MicrophoneProbe::stop() {
    if (!m_pipeline)
        return;
    // The handler stays while the pipeline stops: it drops the last messages, which
    // would otherwise wait on the bus holding the pipeline alive.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
}

void MicrophoneProbe::start(GstElement *source, int timeoutMs, Done done) {
    auto *probe = new MicrophoneProbe(std::move(done));
    if (!source) {
        probe->m_relay->report(QStringLiteral("no microphone was found"));
        return;
    }
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    // Without sync the sink doesn't wait on the clock, and without async the state change doesn't
    // wait for a first buffer.
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    probe->m_pipeline = gst_pipeline_new("microphone-probe");
    countPipeline(probe->m_pipeline);
    gst_bin_add_many(GST_BIN(probe->m_pipeline), source, sink, nullptr);
    if (!gst_element_link(source, sink)) {
        probe->m_relay->report(QStringLiteral("the microphone gives no audio we can use"));
        return;
    }

    GstBus *bus = gst_element_get_bus(probe->m_pipeline);
    // The handler gets its own heap copy of the shared_ptr; GStreamer passes it to freeRelay when
    // stop removes the handler. The pad probe below has a separate copy, freed with the probe.
    gst_bus_set_sync_handler(bus, onBusMessage, new std::shared_ptr<Relay>(probe->m_relay), freeRelay);
    gst_object_unref(bus);
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, onBuffer, new std::shared_ptr<Relay>(probe->m_relay),
                      freeRelay);
    gst_object_unref(pad);

    probe->m_timeout.start(timeoutMs);
    if (gst_element_set_state(probe->m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        probe->m_relay->report(QStringLiteral("the microphone could not be started"));
}

// Several outcomes can be queued, such as a bus error followed by a failed state change, so later
// ones return here and m_done runs once.
void MicrophoneProbe::finish(const QString &error) {
    if (m_finished)
        return;
    m_finished = true;
    m_timeout.stop();
    // The device is free again before the caller opens it for the call.
    stop();
    m_done(error);
    deleteLater();
}

} // namespace marvik::media
