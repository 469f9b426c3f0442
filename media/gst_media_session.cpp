/*
 * Carries the audio of one call through a pipeline built around webrtcbin, with the negotiation
 * kept as a state machine on the UI thread. GStreamer's threads reach the session through a shared
 * Relay, by atomic counters and posted work. An offerer runs createOffer, localDescriptionReady
 * and setRemoteAnswer; an answerer runs createAnswer, or prepareAnswer and later
 * sendPreparedAnswer. linkSender builds the microphone's chain and onPadAdded the one that plays
 * the peer. The first failure stops the negotiation and is reported once; close() then takes the
 * pipeline down.
 */
#include "media/gst_media_session.h"

#include "media/audio_devices.h"
#include "media/pipeline_census.h"
#include "media/ui_queue.h"

#include <QRegularExpression>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace marvik::media {

// What GStreamer's callbacks may touch from their own threads. Each callback holds a shared
// pointer to it, so it outlives the session if a callback is still registered. The plain fields
// are filled in the constructor before the signal handlers are connected and are not written
// afterwards; what changes later is atomic. The session pointer is for use on the UI thread, by
// way of post().
struct GstMediaSession::Relay {
    QPointer<GstMediaSession> session;
    Devices devices;
    // Also the key by which webrtcdsp and onPadAdded find the probe.
    QByteArray echoProbeName; // empty without echo cancellation
    // Set by close() so that onPadAdded builds no new chain in a pipeline that is being stopped.
    std::atomic<bool> closed{false};
    std::atomic<bool> echoProbeLinked{false};
    std::atomic<qint64> buffers{0};
    // In decibels relative to full scale; -100 stands for silence and for nothing received yet.
    std::atomic<double> level{-100.0};
    std::atomic<qint64> inbound{0}; // the peer's RTP packets and RTCP reports
    std::atomic<qint64> sentPackets{0};
    std::atomic<qint64> sentBytes{0};

    static void onPadAdded(GstElement *webrtc, GstPad *pad, gpointer data);
    static void onSsrcActive(GstElement *, guint, guint, gpointer data);
    static void onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer data);
    static void onGatheringState(GObject *, GParamSpec *, gpointer data);
    static void onConnectionState(GObject *, GParamSpec *, gpointer data);
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data);
    static void onDescriptionPromise(GstPromise *promise, gpointer data);
    static void onRemotePromise(GstPromise *promise, gpointer data);

    // Queues work for the UI thread. Whether the session is closed is checked when the work runs,
    // not when it is queued, so work posted just before close() has no effect after it.
    template <typename F> void post(F &&work) {
        postToUi(session, [work = std::forward<F>(work)](GstMediaSession *s) mutable {
            if (!s->m_closed)
                work(s);
        });
    }
};

namespace {

using RelayPtr = std::shared_ptr<GstMediaSession::Relay>;

GstMediaSession::Relay *relayOf(gpointer data) {
    return static_cast<RelayPtr *>(data)->get();
}
// Makes a separate heap copy of the shared pointer for each registration. GStreamer or GLib gives
// it back through freeRelay or freeRelayNotify when the handler, probe or promise goes away, so
// one copy must not be passed to two registrations.
gpointer relayData(const RelayPtr &relay) {
    return new RelayPtr(relay);
}
void freeRelay(gpointer data, GClosure * = nullptr) {
    delete static_cast<RelayPtr *>(data);
}
// Destroy notifies of probes and promises take one argument and closure notifies take two; a
// default argument does not change a function's type, hence this wrapper.
void freeRelayNotify(gpointer data) {
    freeRelay(data);
}

// Lets a description travel inside copyable queued work and still be freed exactly once, even when
// post() drops the work because the session is closed.
struct DescriptionDeleter {
    void operator()(GstWebRTCSessionDescription *d) const { gst_webrtc_session_description_free(d); }
};
using Description = std::shared_ptr<GstWebRTCSessionDescription>;

QString errorText(GError *error, const char *fallback) {
    return QString::fromUtf8(error && error->message ? error->message : fallback);
}

GstElement *make(const char *factory) {
    return gst_element_factory_make(factory, nullptr);
}

GstElement *capsFilter(const char *caps) {
    GstElement *filter = make("capsfilter");
    GstCaps *c = gst_caps_from_string(caps);
    g_object_set(filter, "caps", c, nullptr);
    gst_caps_unref(c);
    return filter;
}

// Adds the elements that have no parent yet to the bin and links all in order;
// false (and nothing of ours left behind) when one is missing or they do not link.
bool addChain(GstBin *bin, const QList<GstElement *> &chain) {
    // Checked before anything is added, so a missing plugin leaves the bin untouched.
    const bool complete =
        std::all_of(chain.cbegin(), chain.cend(), [](GstElement *e) { return e != nullptr; });
    QList<GstElement *> added;
    for (GstElement *e : chain) {
        // An element that already has a parent, such as the echo probe, is linked but neither
        // added nor disposed of here, since it belongs to the bin already.
        if (!e || GST_OBJECT_PARENT(e))
            continue;
        if (complete) {
            gst_bin_add(bin, e);
            added.append(e);
        } else {
            // A new element has a floating reference; sinking it first turns it into a normal one,
            // which the unref then releases.
            gst_object_unref(gst_object_ref_sink(e));
        }
    }
    if (!complete)
        return false;
    for (int i = 0; i + 1 < chain.size(); ++i) {
        if (!gst_element_link(chain[i], chain[i + 1])) {
            // Takes out just what this call added. An element must be in the NULL state before its
            // last reference goes, and removal from the bin can be that last reference.
            for (GstElement *e : std::as_const(added)) {
                gst_element_set_state(e, GST_STATE_NULL);
                gst_bin_remove(bin, e);
            }
            return false;
        }
    }
    return true;
}

// Goes from the sink back to the source, so each element is running before the one ahead of it
// starts to push buffers.
void syncStates(const QList<GstElement *> &chain) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        gst_element_sync_state_with_parent(*it);
}

// Counts the peer's decoded audio and keeps the level of the latest buffer (S16 mono).
GstPadProbeReturn measureReceived(GstPad *, GstPadProbeInfo *info, gpointer data) {
    GstMediaSession::Relay *relay = relayOf(data);
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto *samples = reinterpret_cast<const gint16 *>(map.data);
        const gsize count = map.size / sizeof(gint16);
        double sum = 0;
        for (gsize i = 0; i < count; ++i)
            sum += double(samples[i]) * samples[i];
        gst_buffer_unmap(buffer, &map);
        // Scales the root mean square to full scale: a steady 3277 gives about 0.1, which is -20
        // dB. The threshold 1e-5 equals -100 dB, so silence and an empty buffer land on the floor
        // and log10 does not see zero.
        const double rms = count ? std::sqrt(sum / double(count)) / 32768.0 : 0.0;
        relay->level = rms > 1e-5 ? std::max(-100.0, 20.0 * std::log10(rms)) : -100.0;
        ++relay->buffers;
    }
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn countInbound(GstPad *, GstPadProbeInfo *, gpointer data) {
    ++relayOf(data)->inbound;
    return GST_PAD_PROBE_OK;
}

constexpr qint64 kRtpHeaderBytes = 12; // what our payloaders write: no CSRC, no extension

GstPadProbeReturn countSent(GstPad *, GstPadProbeInfo *info, gpointer data) {
    GstMediaSession::Relay *relay = relayOf(data);
    if (GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info)) {
        ++relay->sentPackets;
        // A 172-byte packet counts as 160 bytes of payload, which is 20 ms of PCMU. The max keeps
        // a buffer shorter than a header from lowering the sum.
        relay->sentBytes += std::max<qint64>(0, qint64(gst_buffer_get_size(buffer)) - kRtpHeaderBytes);
    }
    return GST_PAD_PROBE_OK;
}

// The packet time we send with: the peer's wish, else 20 ms, never above its cap.
int packetTimeMs(const sdp::AudioCodec &codec, const QList<int> &allowed) {
    // A wish that is not in the list becomes 20. The loop then steps down from the largest allowed
    // value until the cap is met: a wish of 60 with a cap of 45 gives 40, and the default 20 with
    // a cap of 10 gives 10. The list must be in ascending order.
    int ms = allowed.contains(codec.ptimeMs) ? codec.ptimeMs : 20;
    if (codec.maxPtimeMs > 0) {
        for (auto it = allowed.crbegin(); it != allowed.crend() && ms > codec.maxPtimeMs; ++it)
            ms = std::min(ms, *it);
    }
    return ms;
}

// What Opus sends for one voice: enough for wide-band speech, never above the peer's cap.
constexpr int kOpusBitrate = 32000;

// "stun:host:port" (or "stun://host:port") -> "stun://host:port"; empty when unusable.
QByteArray stunUri(const QString &server) {
    // Other schemes, such as "turn:", give an empty result, and the constructor goes on to the
    // next server.
    QString rest = server.trimmed();
    if (!rest.startsWith(QLatin1String("stun:"), Qt::CaseInsensitive))
        return {};
    rest = rest.mid(5);
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon > 0 ? rest.mid(colon + 1).toInt(&ok) : 3478;
    const QString host = colon > 0 ? rest.left(colon) : rest;
    // The host is pasted into a URI, so characters that would change its meaning, such as '/', '@'
    // or '?', make the server unusable.
    if ((colon > 0 && !ok) || port <= 0 || port > 65535 || host.isEmpty() ||
        host.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9.\\-\\[\\]:]"))))
        return {};
    return QStringLiteral("stun://%1:%2").arg(host).arg(port).toUtf8();
}

// Numbers the echo probes. webrtcdsp looks its probe up by name across the whole process, so two
// sessions alive at once need different names.
int g_echoProbes = 0;

} // namespace

// The peer's RTP leaves webrtcbin on a new source pad (a streaming thread).
void GstMediaSession::Relay::onPadAdded(GstElement *webrtc, GstPad *pad, gpointer data) {
    Relay *relay = relayOf(data);
    // Requesting our own sink pad raises this signal as well; that pad is passed over here.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC || relay->closed)
        return;
    // The pad may not carry fixed caps yet; then the caps it could have are asked for instead.
    // Either way the encoding name picks the decoder.
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const gchar *encoding = gst_structure_get_string(gst_caps_get_structure(caps, 0), "encoding-name");
    const QByteArray name = QByteArray(encoding ? encoding : "").toUpper();
    gst_caps_unref(caps);

    // Sits on webrtcbin's own pad, ahead of any decoding, so packets of a codec we do not play
    // count as a sign of life too.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, countInbound, relayData(*static_cast<RelayPtr *>(data)),
                      freeRelayNotify);
    GstBin *bin = GST_BIN(GST_ELEMENT_PARENT(webrtc));
    QList<GstElement *> chain;
    if (name == "OPUS")
        chain = {make("rtpopusdepay"), make("opusdec")};
    else if (name == "PCMU")
        chain = {make("rtppcmudepay"), make("mulawdec")};
    else if (name == "PCMA")
        chain = {make("rtppcmadepay"), make("alawdec")};
    if (chain.isEmpty()) {
        // Not audio we play; drain it so the stream does not stall.
        GstElement *drain = make("fakesink");
        gst_bin_add(bin, drain);
        gst_element_sync_state_with_parent(drain);
        GstPad *sinkPad = gst_element_get_static_pad(drain, "sink");
        gst_pad_link(pad, sinkPad);
        gst_object_unref(sinkPad);
        return;
    }
    GstElement *sink = devices::playbackSink(relay->devices.countingSink);
    chain += {make("audioconvert"), make("audioresample"),
              capsFilter("audio/x-raw,format=S16LE,rate=48000,channels=1")};
    // The echo canceller hears what the first of the peer's streams plays.
    if (!relay->echoProbeName.isEmpty() && !relay->echoProbeLinked.exchange(true)) {
        // The exchange above lets one stream claim the probe even if two pads appear on different
        // threads. The probe was put in the bin by the constructor, so addChain links through it
        // without adding it again.
        GstElement *probe = gst_bin_get_by_name(bin, relay->echoProbeName.constData());
        if (probe) {
            chain.append(probe);
            gst_object_unref(probe); // the bin keeps it
        }
    }
    chain.append(sink);
    if (!addChain(bin, chain)) {
        relay->post([](GstMediaSession *s) { s->fail(QStringLiteral("the peer's audio cannot be played")); });
        return;
    }
    // Measured right at the sink, behind the caps filter that fixes 16-bit mono at 48 kHz;
    // measureReceived relies on that sample format.
    GstPad *measured = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(measured, GST_PAD_PROBE_TYPE_BUFFER, measureReceived,
                      relayData(*static_cast<RelayPtr *>(data)), freeRelayNotify);
    gst_object_unref(measured);
    // The chain is started before the pad is linked below, so the first packet meets elements that
    // already accept data.
    syncStates(chain);
    // Announced before the link: once linked, the peer's buffers may be counted before this
    // thread runs again.
    relay->post([](GstMediaSession *s) { s->onRemoteAudio(); });
    GstPad *first = gst_element_get_static_pad(chain.first(), "sink");
    gst_pad_link(pad, first);
    gst_object_unref(first);
}

// An RTCP report of the peer: it is there even while it sends no audio.
void GstMediaSession::Relay::onSsrcActive(GstElement *, guint, guint, gpointer data) {
    ++relayOf(data)->inbound;
}

void GstMediaSession::Relay::onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer data) {
    // Empty candidates are skipped, so m_candidates holds just usable lines for the local
    // description.
    if (!candidate || !*candidate)
        return;
    relayOf(data)->post(
        [mline, c = QString::fromUtf8(candidate)](GstMediaSession *s) { s->onCandidate(int(mline), c); });
}

// Read on the UI thread: webrtcbin may hold its lock while it notifies.
void GstMediaSession::Relay::onGatheringState(GObject *, GParamSpec *, gpointer data) {
    relayOf(data)->post([](GstMediaSession *s) { s->onGatheringComplete(); });
}

void GstMediaSession::Relay::onConnectionState(GObject *, GParamSpec *, gpointer data) {
    relayOf(data)->post([](GstMediaSession *s) { s->onConnectionChanged(); });
}

// Runs on whichever thread posts the message. Errors are turned into fail() on the UI thread; the
// rest is dropped at once, so nothing piles up on a bus that this session does not read.
GstBusSyncReply GstMediaSession::Relay::onBusMessage(GstBus *, GstMessage *message, gpointer data) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString reason = errorText(error, "media error");
        g_clear_error(&error);
        relayOf(data)->post([reason](GstMediaSession *s) { s->fail(reason); });
    }
    // Dropping a message from a sync handler leaves its unref to us.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// A promise of create-offer / create-answer, replied on webrtcbin's thread.
void GstMediaSession::Relay::onDescriptionPromise(GstPromise *promise, gpointer data) {
    Description description;
    QString error;
    // The promise has already been settled when this runs, so the wait returns at once. An
    // interrupted or expired promise has no reply and takes the last branch below.
    const GstStructure *reply =
        gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(promise) : nullptr;
    GstWebRTCSessionDescription *desc = nullptr;
    GError *gerror = nullptr;
    // Looked at first: a reply with an error is reported with webrtcbin's own text and is not
    // searched for a description.
    if (reply && gst_structure_has_field(reply, "error")) {
        gst_structure_get(reply, "error", G_TYPE_ERROR, &gerror, nullptr);
        error = errorText(gerror, "the description could not be made");
        g_clear_error(&gerror);
    } else if (reply &&
               (gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr) ||
                gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr))) {
        // gst_structure_get hands out a copy that we own, so the description stays valid after the
        // promise and its reply are gone.
        description.reset(desc, DescriptionDeleter{});
    } else {
        error = QStringLiteral("the description could not be made");
    }
    // The reply belongs to the promise, so this comes after the last read from it.
    gst_promise_unref(promise);
    relayOf(data)->post(
        [description, error](GstMediaSession *s) { s->onLocalCreated(description.get(), error); });
}

void GstMediaSession::Relay::onRemotePromise(GstPromise *promise, gpointer data) {
    QString error;
    const GstPromiseResult result = gst_promise_wait(promise);
    const GstStructure *reply =
        result == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(promise) : nullptr;
    // A promise that was replied to without an error field, or with no reply structure at all,
    // means success and leaves the error empty.
    if (result != GST_PROMISE_RESULT_REPLIED) {
        error = QStringLiteral("the peer's description was not applied");
    } else if (reply && gst_structure_has_field(reply, "error")) {
        GError *gerror = nullptr;
        gst_structure_get(reply, "error", G_TYPE_ERROR, &gerror, nullptr);
        error = errorText(gerror, "the peer's description was refused");
        g_clear_error(&gerror);
    }
    gst_promise_unref(promise);
    relayOf(data)->post([error](GstMediaSession *s) { s->onRemoteApplied(error); });
}

// Builds the pipeline around webrtcbin and sets it playing, but negotiates nothing yet. Failures
// here are posted and not emitted directly, because the caller can connect to failed() only after
// the constructor has returned.
GstMediaSession::GstMediaSession(std::shared_ptr<AudioStream> microphone, MediaConfig config, Devices devices,
                                 QObject *parent)
    : MediaSession(parent), m_microphone(std::move(microphone)), m_config(std::move(config)),
      m_relay(std::make_shared<Relay>()) {
    gst_init(nullptr, nullptr);
    m_relay->session = this;
    m_relay->devices = devices;
    // From here on m_microphone is not null, which linkSender and setMuted rely on.
    if (!m_microphone)
        m_microphone =
            std::make_shared<AudioStream>(QStringLiteral("silence"), [] { return devices::silentSource(); });

    m_gatherTimer.setSingleShot(true);
    connect(&m_gatherTimer, &QTimer::timeout, this, &GstMediaSession::finishGathering);
    // Checks about ten times per timeout, within 50 to 1000 ms: a timeout of 5000 gives a check
    // each 500 ms, one of 30000 a check each second. A silent peer is thus noticed at most about
    // one interval late.
    m_inboundWatch.setInterval(std::clamp(m_config.inboundTimeoutMs / 10, 50, 1000));
    connect(&m_inboundWatch, &QTimer::timeout, this, &GstMediaSession::checkInbound);

    m_pipeline = gst_pipeline_new(nullptr);
    countPipeline(m_pipeline);
    m_webrtc = make("webrtcbin");
    if (!m_webrtc) {
        m_relay->post([](GstMediaSession *s) { s->fail(QStringLiteral("WebRTC is not installed")); });
        return;
    }
    gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
    g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);

    // libnice takes one STUN server: the first usable one.
    for (const QString &server : m_config.iceServers) {
        const QByteArray uri = stunUri(server);
        if (!uri.isEmpty()) {
            g_object_set(m_webrtc, "stun-server", uri.constData(), nullptr);
            break;
        }
    }
    GstWebRTCICE *ice = nullptr;
    g_object_get(m_webrtc, "ice-agent", &ice, nullptr);
    // No UPnP port mappings on the school's router: the call's addresses come from the host and
    // STUN, and gathering does not wait for UPnP discovery (200 ms on every call).
    if (ice && g_object_class_find_property(G_OBJECT_GET_CLASS(ice), "agent")) {
        // The property checks here and above leave an ICE object without them as it is.
        // g_object_get returns a reference, so the agent is released again after use.
        GObject *agent = nullptr;
        g_object_get(ice, "agent", &agent, nullptr);
        if (agent && g_object_class_find_property(G_OBJECT_GET_CLASS(agent), "upnp"))
            g_object_set(agent, "upnp", FALSE, nullptr);
        if (agent)
            g_object_unref(agent);
    }
    // With no address listed, libnice chooses the local addresses itself; a listed one restricts
    // it to those given.
    for (const QString &address : m_config.localAddresses) {
        gboolean added = FALSE;
        g_signal_emit_by_name(ice, "add-local-ip-address", address.trimmed().toUtf8().constData(), &added);
        if (!added)
            qWarning("media: %s is not a local address ICE can use", qPrintable(address));
    }
    if (ice)
        gst_object_unref(ice);

    // Both elements are needed, since webrtcdsp cannot work without its probe. The probe goes into
    // the pipeline already here, so that onPadAdded and linkSender find it in whichever order they
    // run. An empty echoProbeName tells both to do without.
    if (devices.echoCancellation && devices::hasElement("webrtcdsp") &&
        devices::hasElement("webrtcechoprobe")) {
        m_relay->echoProbeName = QByteArray("marvik-echo-") + QByteArray::number(++g_echoProbes);
        GstElement *probe = make("webrtcechoprobe");
        gst_object_set_name(GST_OBJECT(probe), m_relay->echoProbeName.constData());
        gst_bin_add(GST_BIN(m_pipeline), probe);
    }

    // The ids are kept so that close() can disconnect the handlers from webrtcbin before it stops
    // the pipeline.
    m_handlers << g_signal_connect_data(m_webrtc, "pad-added", G_CALLBACK(Relay::onPadAdded),
                                        relayData(m_relay), freeRelay, GConnectFlags(0));
    // webrtcbin's own RTP session manager tells of the peer's RTCP.
    if (GstElement *rtpbin = gst_bin_get_by_name(GST_BIN(m_webrtc), "rtpbin")) {
        // This id stays out of m_handlers: close() disconnects those from m_webrtc, whereas this
        // handler belongs to rtpbin and is freed with it.
        g_signal_connect_data(rtpbin, "on-ssrc-active", G_CALLBACK(Relay::onSsrcActive), relayData(m_relay),
                              freeRelay, GConnectFlags(0));
        gst_object_unref(rtpbin);
    }
    m_handlers << g_signal_connect_data(m_webrtc, "on-ice-candidate", G_CALLBACK(Relay::onIceCandidate),
                                        relayData(m_relay), freeRelay, GConnectFlags(0));
    m_handlers << g_signal_connect_data(m_webrtc, "notify::ice-gathering-state",
                                        G_CALLBACK(Relay::onGatheringState), relayData(m_relay), freeRelay,
                                        GConnectFlags(0));
    m_handlers << g_signal_connect_data(m_webrtc, "notify::ice-connection-state",
                                        G_CALLBACK(Relay::onConnectionState), relayData(m_relay), freeRelay,
                                        GConnectFlags(0));
    GstBus *bus = gst_element_get_bus(m_pipeline);
    // Installed before the pipeline is started, so errors raised while starting already reach
    // fail().
    gst_bus_set_sync_handler(bus, Relay::onBusMessage, relayData(m_relay), freeRelayNotify);
    gst_object_unref(bus);

    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        m_relay->post(
            [](GstMediaSession *s) { s->fail(QStringLiteral("the media pipeline did not start")); });
}

GstMediaSession::~GstMediaSession() {
    close();
}

// Starts the offerer's path. The reply goes through onDescriptionPromise to onLocalCreated, and
// after gathering localDescriptionReady brings the offer. No microphone is opened yet: the codec
// is known only once the answer arrives, so onRemoteApplied links the sender.
void GstMediaSession::createOffer() {
    if (!startNegotiation(Role::Offerer) || !addTransceiver(sdp::offerCaps()))
        return;
    GstPromise *promise =
        gst_promise_new_with_change_func(Relay::onDescriptionPromise, relayData(m_relay), freeRelayNotify);
    g_signal_emit_by_name(m_webrtc, "create-offer", nullptr, promise);
}

// The first half shared by createAnswer and prepareAnswer: checks the offer, picks the codec and
// makes the transceiver. Returns the prepared offer, or an empty string when the session is closed
// or fail() has already been called, so callers simply stop.
QString GstMediaSession::beginAnswer(const QString &remoteOffer) {
    if (!startNegotiation(Role::Answerer))
        return {};
    const sdp::Prepared prepared = sdp::prepareRemote(remoteOffer);
    if (!prepared.error.isEmpty()) {
        fail(prepared.error);
        return {};
    }
    m_codec = sdp::chooseCodec(prepared.sdp);
    if (!m_codec) {
        fail(QStringLiteral("the peer offers no audio codec we speak"));
        return {};
    }
    m_remoteSdp = prepared.sdp;
    // Set before the sender exists; linkSender then gives the new valve the right position.
    followDirection(sdp::answerDirection(sdp::audioDirection(prepared.sdp)));
    // The transceiver must exist, sending, before the offer is applied: webrtcbin would
    // otherwise make a receive-only one for it.
    if (!addTransceiver(sdp::answerCaps(*m_codec)))
        return {};
    return prepared.sdp;
}

void GstMediaSession::createAnswer(const QString &remoteOffer) {
    const QString offer = beginAnswer(remoteOffer);
    // The sender is linked before the offer is applied. The rest follows by itself:
    // onRemoteApplied asks for the answer, and gathering ends in localDescriptionReady.
    if (!offer.isEmpty() && sendWith(*m_codec))
        applyRemote(offer);
}

// Does the slow part of answering while the call still rings: the offer is applied, the answer
// made and candidates gathered without opening the microphone. The peer's candidates are cut from
// the offer and kept until sendPreparedAnswer.
void GstMediaSession::prepareAnswer(const QString &remoteOffer) {
    const QString offer = beginAnswer(remoteOffer);
    if (offer.isEmpty())
        return;
    // Without the peer's candidates ICE has nowhere to go, and without our answer the peer
    // cannot reach us: nothing flows either way until the call is answered.
    sdp::HeldCandidates held = sdp::holdCandidates(offer);
    m_heldCandidates = std::move(held.candidates);
    m_prepared = true;
    applyRemote(held.sdp);
}

void GstMediaSession::sendPreparedAnswer(MediaStreamPtr microphone) {
    if (m_closed)
        return;
    // The local description may still be in the making at this point, which is fine. After an
    // earlier failure the fail() here does nothing, since a failure is reported once.
    if (!m_prepared || m_step == Step::Failed) {
        fail(QStringLiteral("no prepared answer waits for the microphone"));
        return;
    }
    m_prepared = false;
    // Without a usable stream the one from the constructor stays. A mute set while the call was
    // ringing is carried over to the new track.
    if (auto stream = std::dynamic_pointer_cast<AudioStream>(microphone)) {
        m_microphone = std::move(stream);
        m_microphone->setEnabled(!m_muted);
    }
    // The sender is linked before the candidates go in, so the microphone's chain is in place by
    // the time ICE can connect.
    if (!sendWith(*m_codec))
        return;
    // webrtcbin runs these after the offer, in the order they were asked for.
    for (const sdp::Candidate &c : std::as_const(m_heldCandidates))
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(c.mline),
                              c.attribute.toUtf8().constData());
    m_heldCandidates.clear();
}

// Takes the answer to our offer, in the AwaitingAnswer step. The codec is chosen here, but the
// sender is linked in onRemoteApplied, once webrtcbin has accepted the answer.
void GstMediaSession::setRemoteAnswer(const QString &remoteAnswer) {
    if (m_closed)
        return;
    // SIP may bring the answer twice (a reliable 183, then the 200): the first one holds.
    if (m_role == Role::Offerer && (m_step == Step::Applying || m_step == Step::Stable))
        return;
    if (m_role != Role::Offerer || m_step != Step::AwaitingAnswer)
        return fail(QStringLiteral("no offer of ours waits for an answer"));
    const sdp::Prepared prepared = sdp::prepareRemote(remoteAnswer, m_localSdp);
    if (!prepared.error.isEmpty())
        return fail(prepared.error);
    m_codec = sdp::chooseCodec(prepared.sdp);
    if (!m_codec)
        return fail(QStringLiteral("the peer answered with no audio codec we speak"));
    m_remoteSdp = prepared.sdp;
    // The peer's answer to our sendrecv: what it sends is what it says; we send unless it
    // only sends.
    const QString theirs = sdp::audioDirection(prepared.sdp);
    followDirection(theirs == u"sendrecv" ? theirs : sdp::answerDirection(theirs));
    m_step = Step::Applying;
    applyRemote(prepared.sdp);
}

QString GstMediaSession::localDescription() const {
    return m_localSdp;
}

// Answers a new offer within a running call by text alone: webrtcbin is not renegotiated, and just
// the sending chain is exchanged when the codec changes. A refusal is returned and not sent
// through fail(), so the call can go on under the old terms.
Reanswer GstMediaSession::answerOffer(const QString &offer) {
    if (m_closed || m_step != Step::Stable || m_prepared || !m_codec)
        return {{}, QStringLiteral("the session takes no new offer now")};
    const sdp::ReofferAnswer answer = sdp::answerReoffer(offer, m_localSdp, m_remoteSdp, *m_codec);
    if (!answer.error.isEmpty())
        return {{}, answer.error};
    // Compares the values that linkSender builds the encoder and payloader from. If none differs,
    // as when the peer merely holds the call, the chain keeps running and followDirection does the
    // rest.
    const bool codecChanged =
        answer.codec.encoding != m_codec->encoding || answer.codec.payload != m_codec->payload ||
        answer.codec.maxAverageBitrate != m_codec->maxAverageBitrate ||
        answer.codec.ptimeMs != m_codec->ptimeMs || answer.codec.maxPtimeMs != m_codec->maxPtimeMs;
    if (codecChanged) {
        // The sink takes only what the transceiver prefers.
        setCodecPreferences(sdp::answerCaps(answer.codec));
        // The sink pad takes one peer at a time, so the old chain has to go before the new one is
        // linked.
        unlinkSender();
        const QString error = linkSender(answer.codec);
        if (!error.isEmpty()) {
            // Puts the previous codec back. If that cannot be linked either, sendWith has already
            // failed the session; otherwise the call goes on as before and just this offer is
            // refused.
            setCodecPreferences(sdp::answerCaps(*m_codec));
            if (!sendWith(*m_codec))
                return {{}, error};
            return {{}, QStringLiteral("the offered codec cannot be sent: ") + error};
        }
    }
    // Stored after the new chain is in place, so a refused offer leaves the codec and both
    // descriptions as they were.
    m_codec = answer.codec;
    m_remoteSdp = sdp::prepareRemote(offer).sdp;
    m_localSdp = answer.sdp;
    followDirection(answer.direction);
    return {answer.sdp, {}};
}

// Takes our own direction. "sendrecv" opens the valve and lets the inbound watch run, "sendonly"
// opens the valve alone, and with "recvonly" or "inactive" the valve is shut and the watch rests.
// The valve may not exist yet; linkSender applies m_sending later. The -1 matches no count, so the
// next check starts the quiet time afresh.
void GstMediaSession::followDirection(const QString &ours) {
    m_sending = ours == u"sendrecv" || ours == u"sendonly";
    m_peerSends = ours == u"sendrecv";
    if (m_valve)
        g_object_set(m_valve, "drop", gboolean(!m_sending), nullptr);
    // A peer that holds us may send nothing: the watch waits until it sends again.
    m_inboundSeen = -1;
}

void GstMediaSession::checkInbound() {
    if (m_closed || m_config.inboundTimeoutMs <= 0)
        return;
    const qint64 seen = m_relay->inbound.load();
    // The quiet time restarts whenever something came in, and also while silence is to be
    // expected: on hold, before the negotiation is stable, or without a sender. With a timeout of
    // 10000 ms the check runs each second, so the call fails 10 to about 11 s after the last
    // packet or report.
    if (!m_peerSends || m_step != Step::Stable || m_sender.isEmpty() || seen != m_inboundSeen) {
        m_inboundSeen = seen;
        m_inboundQuiet.start();
        return;
    }
    if (m_inboundQuiet.hasExpired(m_config.inboundTimeoutMs)) {
        m_inboundWatch.stop();
        fail(QStringLiteral("no audio from the peer"));
    }
}

// Keeps the wish for chains linked later, marks the track and mutes the volume element. Muted
// audio is still encoded and sent as silence, unlike a shut valve, which stops the buffers.
void GstMediaSession::setMuted(bool muted) {
    m_muted = muted;
    m_microphone->setEnabled(!muted);
    if (m_volume)
        g_object_set(m_volume, "mute", gboolean(muted), nullptr);
}

bool GstMediaSession::isMuted() const {
    return m_muted;
}

MediaStreamPtr GstMediaSession::localStream() const {
    return m_microphone;
}

MediaStreamPtr GstMediaSession::remoteStream() const {
    return m_remoteStream;
}

// Ends the session for good; a second call does nothing, so the destructor may follow an explicit
// close(). The flags are set first to stop posted work and new pads, the handlers are disconnected
// next, and the pipeline is released after it has stopped.
void GstMediaSession::close() {
    if (m_closed)
        return;
    m_closed = true;
    m_relay->closed = true;
    m_gatherTimer.stop();
    m_inboundWatch.stop();
    if (m_webrtc) {
        for (const unsigned long id : std::as_const(m_handlers))
            g_signal_handler_disconnect(m_webrtc, id);
    }
    m_handlers.clear();
    // The bus handler drops the messages of stopping, which would otherwise wait on
    // the bus holding the pipeline alive.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    // Removing the handler releases its hold on the Relay, and flushing discards what is still
    // queued on the bus.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    // The pad came with a reference of its own from the request. The volume, valve and sender
    // elements belong to the pipeline, so their pointers are merely cleared.
    if (m_sinkPad)
        gst_object_unref(m_sinkPad);
    m_sinkPad = nullptr;
    m_volume = nullptr;
    m_valve = nullptr;
    m_sender.clear();
    m_webrtc = nullptr;
    gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
}

// The counters live in the Relay, so this and the getters below still answer after close().
qint64 GstMediaSession::receivedBuffers() const {
    return m_relay->buffers.load();
}

double GstMediaSession::receivedLevel() const {
    return m_relay->level.load();
}

qint64 GstMediaSession::sentPackets() const {
    return m_relay->sentPackets.load();
}

qint64 GstMediaSession::sentPayloadBytes() const {
    return m_relay->sentBytes.load();
}

// Keeps the first reason and ignores later ones. The Failed step makes replies that are still
// under way fall through the step checks; the pipeline itself stays up until close(). The signal
// comes last, when the state is settled, because a slot may call close().
void GstMediaSession::fail(const QString &reason) {
    if (m_closed || m_step == Step::Failed)
        return;
    m_step = Step::Failed;
    m_gatherTimer.stop();
    m_inboundWatch.stop();
    Q_EMIT failed(reason);
}

// Admits one negotiation per session, from Idle; later offers of the peer go through answerOffer.
// It also fails here when webrtcbin could not be made.
bool GstMediaSession::startNegotiation(Role role) {
    if (m_closed)
        return false;
    if (m_step != Step::Idle || !m_webrtc) {
        fail(QStringLiteral("the session cannot negotiate again"));
        return false;
    }
    m_role = role;
    m_step = Step::Creating;
    return true;
}

bool GstMediaSession::addTransceiver(const QString &codecCaps) {
    // Requesting the sink pad makes webrtcbin create the transceiver that belongs to it. The
    // transceiver stays at send and receive for the whole call; hold is done with the valve. The
    // pad's reference is kept until close().
    m_sinkPad = gst_element_request_pad_simple(m_webrtc, "sink_%u");
    GstWebRTCRTPTransceiver *transceiver = nullptr;
    if (m_sinkPad)
        g_object_get(m_sinkPad, "transceiver", &transceiver, nullptr);
    if (!transceiver) {
        fail(QStringLiteral("no audio transceiver could be made"));
        return false;
    }
    GstCaps *caps = gst_caps_from_string(codecCaps.toUtf8().constData());
    g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, "codec-preferences",
                 caps, nullptr);
    gst_caps_unref(caps);
    gst_object_unref(transceiver);
    return true;
}

// For callers that cannot go on without a sender: an error fails the session. answerOffer calls
// linkSender directly because it can fall back to the old codec.
bool GstMediaSession::sendWith(const sdp::AudioCodec &codec) {
    const QString error = linkSender(codec);
    if (!error.isEmpty())
        fail(error);
    return error.isEmpty();
}

void GstMediaSession::setCodecPreferences(const QString &codecCaps) {
    GstWebRTCRTPTransceiver *transceiver = nullptr;
    g_object_get(m_sinkPad, "transceiver", &transceiver, nullptr);
    if (!transceiver)
        return;
    GstCaps *caps = gst_caps_from_string(codecCaps.toUtf8().constData());
    g_object_set(transceiver, "codec-preferences", caps, nullptr);
    gst_caps_unref(caps);
    gst_object_unref(transceiver);
}

// Builds the path from a fresh microphone source through conversion, optional echo cancellation,
// volume and valve to the encoder and payloader, and links it to webrtcbin's sink pad. Returns an
// empty string on success, else the reason. The sink pad must exist, and an earlier chain must
// have been removed by unlinkSender.
QString GstMediaSession::linkSender(const sdp::AudioCodec &codec) {
    GstElement *source = m_microphone->makeSource();
    QList<GstElement *> chain{source, make("audioconvert"), make("audioresample"),
                              capsFilter("audio/x-raw,format=S16LE,rate=48000,channels=1")};
    if (!m_relay->echoProbeName.isEmpty()) {
        // Named after this session's own probe. A null element is appended as well, so that
        // addChain sees the chain as incomplete.
        GstElement *dsp = make("webrtcdsp");
        if (dsp)
            g_object_set(dsp, "probe", m_relay->echoProbeName.constData(), nullptr);
        chain.append(dsp);
    }
    m_volume = make("volume");
    m_valve = make("valve");
    if (m_valve) // the encoder still learns its format while nothing is sent
        gst_util_set_object_arg(G_OBJECT(m_valve), "drop-mode", "forward-sticky-events");
    chain += {m_volume, m_valve, make("audioconvert"), make("audioresample")};
    GstElement *payloader = nullptr;
    if (codec.encoding == QLatin1String("OPUS")) {
        GstElement *encoder = make("opusenc");
        if (encoder) {
            gst_util_set_object_arg(G_OBJECT(encoder), "audio-type", "voice");
            // The peer's cap counts within 6000 to 32000 bit/s: 20000 stays, 64000 becomes 32000,
            // 4000 becomes 6000, and 0, meaning no cap, gives 32000.
            const int bitrate = codec.maxAverageBitrate > 0
                                    ? std::clamp(codec.maxAverageBitrate, 6000, kOpusBitrate)
                                    : kOpusBitrate;
            g_object_set(encoder, "bitrate", bitrate, nullptr);
            gst_util_set_object_arg(G_OBJECT(encoder), "frame-size",
                                    QByteArray::number(packetTimeMs(codec, {10, 20, 40, 60})).constData());
        }
        payloader = make("rtpopuspay");
        chain += {encoder, payloader};
    } else {
        const bool mulaw = codec.encoding == QLatin1String("PCMU");
        payloader = make(mulaw ? "rtppcmupay" : "rtppcmapay");
        if (payloader) {
            // Equal minimum and maximum make the payloader fill packets of exactly this length: 20
            // ms is 20000000 ns, or 160 bytes at 8000 samples a second.
            const gint64 ns = gint64(packetTimeMs(codec, {10, 20, 30, 40, 60})) * GST_MSECOND;
            g_object_set(payloader, "min-ptime", ns, "max-ptime", ns, nullptr);
        }
        chain +=
            {capsFilter("audio/x-raw,rate=8000,channels=1"), make(mulaw ? "mulawenc" : "alawenc"), payloader};
    }
    if (!source || !addChain(GST_BIN(m_pipeline), chain)) {
        // The chain is not in the pipeline on this path, so setMuted and followDirection must not
        // find these elements.
        m_volume = nullptr;
        m_valve = nullptr;
        return source ? QStringLiteral("the audio encoder is not installed")
                      : QStringLiteral("the microphone could not be opened");
    }
    // The elements are new and know nothing of earlier calls to setMuted or followDirection, so
    // the remembered state is applied here. The payload type has to be the number agreed in the
    // SDP, or the peer cannot tell the codec.
    g_object_set(m_volume, "mute", gboolean(m_muted), nullptr);
    g_object_set(m_valve, "drop", gboolean(!m_sending), nullptr);
    g_object_set(payloader, "pt", guint(codec.payload), nullptr);
    GstPad *payloaded = gst_element_get_static_pad(payloader, "src");
    gst_pad_add_probe(payloaded, GST_PAD_PROBE_TYPE_BUFFER, countSent, relayData(m_relay), freeRelayNotify);
    const GstPadLinkReturn linked = gst_pad_link(payloaded, m_sinkPad);
    gst_object_unref(payloaded);
    // Stored before the link is checked, because unlinkSender takes down what m_sender holds.
    m_sender = chain;
    if (linked != GST_PAD_LINK_OK) {
        unlinkSender();
        return QStringLiteral("the encoded audio does not fit the call");
    }
    syncStates(chain);
    // Silence of the peer is watched from the time we have a sender; checkInbound still waits for
    // the Stable step.
    m_inboundWatch.start();
    return {};
}

// The microphone's chain taken down, so that another codec can be linked in its place.
void GstMediaSession::unlinkSender() {
    if (m_sender.isEmpty())
        return;
    // The payloader is last in the chain, and its source pad is the one linked to webrtcbin.
    GstPad *payloaded = gst_element_get_static_pad(m_sender.last(), "src");
    gst_pad_unlink(payloaded, m_sinkPad);
    gst_object_unref(payloaded);
    // Each element is stopped before it leaves the pipeline, since removal drops the pipeline's
    // reference and may destroy it.
    for (GstElement *e : std::as_const(m_sender)) {
        gst_element_set_state(e, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pipeline), e);
    }
    m_sender.clear();
    m_volume = nullptr;
    m_valve = nullptr;
}

// Hands the peer's SDP to webrtcbin, as an answer if we offered and as an offer otherwise. True
// means just that it was readable and passed on; whether it was accepted arrives later in
// onRemoteApplied.
bool GstMediaSession::applyRemote(const QString &sdpText) {
    GstSDPMessage *message = nullptr;
    gst_sdp_message_new_from_text(sdpText.toUtf8().constData(), &message);
    if (!message) {
        fail(QStringLiteral("the peer's SDP is not readable"));
        return false;
    }
    // The description takes over the parsed message, so freeing the description below frees both.
    GstWebRTCSessionDescription *description = gst_webrtc_session_description_new(
        m_role == Role::Offerer ? GST_WEBRTC_SDP_TYPE_ANSWER : GST_WEBRTC_SDP_TYPE_OFFER, message);
    GstPromise *promise =
        gst_promise_new_with_change_func(Relay::onRemotePromise, relayData(m_relay), freeRelayNotify);
    g_signal_emit_by_name(m_webrtc, "set-remote-description", description, promise);
    gst_webrtc_session_description_free(description);
    return true;
}

void GstMediaSession::onLocalCreated(void *description, const QString &error) {
    // A reply that arrives after a failure finds another step and is ignored. The description
    // belongs to the caller and is valid during this call alone.
    if (m_step != Step::Creating)
        return;
    if (!error.isEmpty() || !description)
        return fail(error.isEmpty() ? QStringLiteral("the description could not be made") : error);
    g_signal_emit_by_name(m_webrtc, "set-local-description",
                          static_cast<GstWebRTCSessionDescription *>(description), nullptr);
    m_step = Step::Gathering;
    // Limits the wait for candidates: when the timer ends, finishGathering goes on with those
    // collected so far.
    m_gatherTimer.start(std::max(0, m_config.gatherTimeoutMs));
    // Gathering may be complete already, and a notification handled before the step changed would
    // have been ignored, so the state is looked at once more.
    onGatheringComplete();
}

void GstMediaSession::onRemoteApplied(const QString &error) {
    if (!error.isEmpty())
        return fail(error);
    // An answerer can now ask for its answer, since webrtcbin knows the offer. An offerer has the
    // codec agreed and links its sender, which makes the call stable. In other steps, such as
    // Failed, nothing happens.
    if (m_role == Role::Answerer && m_step == Step::Creating) {
        GstPromise *promise = gst_promise_new_with_change_func(Relay::onDescriptionPromise,
                                                               relayData(m_relay), freeRelayNotify);
        g_signal_emit_by_name(m_webrtc, "create-answer", nullptr, promise);
    } else if (m_role == Role::Offerer && m_step == Step::Applying) {
        if (sendWith(*m_codec))
            m_step = Step::Stable;
    }
}

void GstMediaSession::onCandidate(int mline, const QString &candidate) {
    m_candidates.append({mline, candidate});
    if (m_hostSeen || sdp::candidateType(candidate) != u"host")
        return;
    m_hostSeen = true;
    // The host candidates come at once; what STUN adds may take long or never come.
    const int grace = std::max(0, m_config.gatherAfterHostMs);
    // The first host candidate can shorten the wait but not lengthen it: with 4000 ms left and a
    // grace of 500 the timer restarts at 500, with 200 ms left it is left alone.
    if (m_step == Step::Gathering && m_gatherTimer.remainingTime() > grace)
        m_gatherTimer.start(grace);
}

// Called for each change of the gathering state and once by onLocalCreated, so it reads the
// current state itself. If it schedules finishGathering twice, the step check there lets the
// second run do nothing.
void GstMediaSession::onGatheringComplete() {
    if (m_step != Step::Gathering)
        return;
    GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    g_object_get(m_webrtc, "ice-gathering-state", &state, nullptr);
    // Candidates are reported on webrtcbin's thread just before the state changes;
    // one more turn of the event loop lets the last of them arrive.
    if (state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE)
        QTimer::singleShot(0, this, &GstMediaSession::finishGathering);
}

// Reached from the timer or from onGatheringComplete, whichever comes first; leaving the Gathering
// step makes it run once per negotiation.
void GstMediaSession::finishGathering() {
    if (m_step != Step::Gathering || m_closed)
        return;
    m_gatherTimer.stop();
    GstWebRTCSessionDescription *local = nullptr;
    // The property is returned as a copy, which is freed below together with its text.
    g_object_get(m_webrtc, "local-description", &local, nullptr);
    if (!local)
        return fail(QStringLiteral("no local description was made"));
    gchar *text = gst_sdp_message_as_text(local->sdp);
    m_localSdp = sdp::completeLocal(QString::fromUtf8(text), m_candidates);
    // An answerer picked m_codec in beginAnswer. An offerer has none before the answer comes, so
    // the codec is read for the answerer alone.
    if (m_role == Role::Answerer)
        m_localSdp = sdp::withMonoOpus(sdp::withTelephoneEvent(m_localSdp, *m_codec));
    g_free(text);
    gst_webrtc_session_description_free(local);
    // Set before the signal, so a slot may call setRemoteAnswer or answerOffer straight away. An
    // answerer has nothing more to wait for and is stable at once.
    m_step = m_role == Role::Offerer ? Step::AwaitingAnswer : Step::Stable;
    Q_EMIT localDescriptionReady(m_localSdp);
}

// Reads the state when the posted work runs, so quick changes in between may be skipped. States
// other than failed, such as disconnected, are left alone, since ICE may still leave them by
// itself.
void GstMediaSession::onConnectionChanged() {
    GstWebRTCICEConnectionState state = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
    g_object_get(m_webrtc, "ice-connection-state", &state, nullptr);
    // Every candidate pair failed: no audio can flow, and ICE does not recover by itself.
    if (state == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED)
        fail(QStringLiteral("no media connection with the peer"));
}

void GstMediaSession::onRemoteAudio() {
    // The peer may open more than one audio pad; the stream is made and announced for the first of
    // them.
    if (m_remoteStream)
        return;
    // Made without a source factory: it represents the peer's track, while the playing itself is
    // done by the chain from onPadAdded.
    m_remoteStream = std::make_shared<AudioStream>(QStringLiteral("remote-audio"));
    Q_EMIT remoteStreamAdded();
}

} // namespace marvik::media
