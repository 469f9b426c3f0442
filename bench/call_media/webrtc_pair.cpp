// Two bare webrtcbin pipelines in one process call each other on loopback: the same test tone,
// Opus, DTLS-SRTP and ICE as our sessions, with the offer, answer and candidates handed over
// directly. No Qt. Prints the CPU and peak memory of its audio flowing both ways:
//   bench_webrtc_pair [seconds]  ->  "setup_cpu=<s> cpu=<s> peak_rss_kib=<n>"
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One end of the call. Its address is the user data of the signal, promise and probe callbacks, so
// it must stay in place until its pipeline has stopped. The other pointer is a plain link, not
// ownership.
struct Peer {
    GstElement *pipeline = nullptr;
    GstElement *webrtc = nullptr;
    Peer *other = nullptr;
    bool offerer = false;
    // Atomic because the probe counts on a streaming thread while tick reads it on the main loop.
    std::atomic<long> received{0};
};

// User plus system time of the whole process, both peers included: whole seconds first, then the
// microseconds.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakRssKib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports this in KiB, the unit the output line names.
    return u.ru_maxrss;
}

// The session description takes ownership of the message it is given, while sdp still belongs to
// the caller's own description. Hence the copy, which is freed together with desc.
void setRemote(Peer *to, GstWebRTCSDPType type, const GstSDPMessage *sdp) {
    GstSDPMessage *copy = nullptr;
    gst_sdp_message_copy(sdp, &copy);
    GstWebRTCSessionDescription *desc = gst_webrtc_session_description_new(type, copy);
    g_signal_emit_by_name(to->webrtc, "set-remote-description", desc, nullptr);
    gst_webrtc_session_description_free(desc);
}

// Last step of the exchange; data is the answering peer. The answer becomes its local description
// and the offerer's remote one.
void onAnswerCreated(GstPromise *promise, gpointer data) {
    auto *peer = static_cast<Peer *>(data);
    GstWebRTCSessionDescription *answer = nullptr;
    // The value read from the reply is the caller's own, so it outlives the promise released next
    // and has to be freed at the end.
    gst_structure_get(gst_promise_get_reply(promise), "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer,
                      nullptr);
    gst_promise_unref(promise);
    g_signal_emit_by_name(peer->webrtc, "set-local-description", answer, nullptr);
    setRemote(peer->other, GST_WEBRTC_SDP_TYPE_ANSWER, answer->sdp);
    gst_webrtc_session_description_free(answer);
}

// The offer is set on both ends before the answer is requested, since an answer can only be made
// to a remote offer that is already known. No promise is passed to the set calls: webrtcbin works
// through its requests in the order they were made.
void onOfferCreated(GstPromise *promise, gpointer data) {
    auto *peer = static_cast<Peer *>(data);
    GstWebRTCSessionDescription *offer = nullptr;
    gst_structure_get(gst_promise_get_reply(promise), "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer,
                      nullptr);
    gst_promise_unref(promise);
    g_signal_emit_by_name(peer->webrtc, "set-local-description", offer, nullptr);
    setRemote(peer->other, GST_WEBRTC_SDP_TYPE_OFFER, offer->sdp);
    gst_webrtc_session_description_free(offer);
    g_signal_emit_by_name(peer->other->webrtc, "create-answer", nullptr,
                          gst_promise_new_with_change_func(onAnswerCreated, peer->other, nullptr));
}

// Both pipelines raise this signal, but only the offerer acts on it; otherwise each end would send
// an offer and neither would answer.
void onNegotiationNeeded(GstElement *, gpointer data) {
    auto *peer = static_cast<Peer *>(data);
    if (peer->offerer)
        g_signal_emit_by_name(peer->webrtc, "create-offer", nullptr,
                              gst_promise_new_with_change_func(onOfferCreated, peer, nullptr));
}

// Candidates go straight to the other end as they are found, with the index of the media line they
// belong to.
void onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer data) {
    g_signal_emit_by_name(static_cast<Peer *>(data)->other->webrtc, "add-ice-candidate", mline, candidate);
}

// Called for each buffer that passes; returning OK lets it travel on to the decoder.
GstPadProbeReturn countBuffer(GstPad *, GstPadProbeInfo *, gpointer data) {
    ++static_cast<Peer *>(data)->received;
    return GST_PAD_PROBE_OK;
}

// Attaches a decoding branch once the remote audio appears. Only source pads bring received media
// out of webrtcbin, so others are ignored.
void onPadAdded(GstElement *, GstPad *pad, gpointer data) {
    auto *peer = static_cast<Peer *>(data);
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    // TRUE exposes the unlinked input of the chain as a pad of the bin, which is the "sink"
    // fetched below.
    GstElement *bin = gst_parse_bin_from_description(
        "rtpopusdepay ! opusdec ! audioconvert ! fakesink sync=false", TRUE, nullptr);
    gst_bin_add(GST_BIN(peer->pipeline), bin);
    // The pipeline is already running and a new bin starts out stopped, so it has to catch up
    // before data reaches it.
    gst_element_sync_state_with_parent(bin);
    GstPad *sink = gst_element_get_static_pad(bin, "sink");
    gst_pad_link(pad, sink);
    gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_BUFFER, countBuffer, peer, nullptr);
    // Only the pad reference is ours to drop; the bin itself belongs to the pipeline since
    // gst_bin_add.
    gst_object_unref(sink);
}

bool build(Peer &peer, double frequency) {
    const std::string description =
        "audiotestsrc is-live=true wave=sine freq=" + std::to_string(frequency) +
        " volume=0.3 ! audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=48000,channels=1 ! "
        "opusenc audio-type=voice ! rtpopuspay pt=111 ! "
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=111 ! "
        "webrtcbin name=webrtc bundle-policy=max-bundle";
    GError *error = nullptr;
    peer.pipeline = gst_parse_launch(description.c_str(), &error);
    if (error) {
        std::fprintf(stderr, "bench_webrtc_pair: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    // This returns a reference of its own, released in main apart from the pipeline's.
    peer.webrtc = gst_bin_get_by_name(GST_BIN(peer.pipeline), "webrtc");
    // Connected before the pipeline starts, so that no negotiation request, candidate or pad is
    // missed.
    g_signal_connect(peer.webrtc, "on-negotiation-needed", G_CALLBACK(onNegotiationNeeded), &peer);
    g_signal_connect(peer.webrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), &peer);
    g_signal_connect(peer.webrtc, "pad-added", G_CALLBACK(onPadAdded), &peer);
    return true;
}

// Shared by the timers and main. A negative flowing means that audio has not yet been seen both
// ways; it decides the exit status too.
struct Run {
    Peer *a, *b;
    GMainLoop *loop;
    int seconds;
    double start = 0, flowing = -1;
};

gboolean tick(gpointer data) {
    auto *run = static_cast<Run *>(data);
    if (run->flowing < 0) {
        if (run->a->received > 0 && run->b->received > 0) {
            run->flowing = cpuSeconds();
            g_timeout_add_seconds(
                guint(run->seconds),
                [](gpointer d) -> gboolean {
                    auto *r = static_cast<Run *>(d);
                    std::printf("setup_cpu=%.3f cpu=%.3f peak_rss_kib=%ld\n", r->flowing - r->start,
                                cpuSeconds() - r->flowing, peakRssKib());
                    g_main_loop_quit(r->loop);
                    return G_SOURCE_REMOVE;
                },
                run);
            return G_SOURCE_REMOVE;
        }
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char **argv) {
    gst_init(&argc, &argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    Peer a, b;
    a.other = &b;
    b.other = &a;
    a.offerer = true;
    Run run{&a, &b, g_main_loop_new(nullptr, FALSE), seconds};
    run.start = cpuSeconds();
    if (!build(a, 440.0) || !build(b, 440.0))
        return 1;
    // The answering end starts first, so it is already running when the offer arrives.
    gst_element_set_state(b.pipeline, GST_STATE_PLAYING);
    gst_element_set_state(a.pipeline, GST_STATE_PLAYING);
    g_timeout_add(20, tick, &run);
    // Ends a run in which the audio never starts. For 60 s it is due at 80 s, so a call whose
    // audio flows after 5 s has reported at about 65 s and left the loop before that.
    g_timeout_add_seconds(
        20 + guint(seconds),
        [](gpointer d) -> gboolean {
            std::fprintf(stderr, "bench_webrtc_pair: no audio flowed\n");
            g_main_loop_quit(static_cast<Run *>(d)->loop);
            return G_SOURCE_REMOVE;
        },
        &run);
    g_main_loop_run(run.loop);
    for (Peer *p : {&a, &b}) {
        // Stopping comes before the release: an element must be in the NULL state when its last
        // reference goes, and this also ends the streaming threads that still use the peers.
        gst_element_set_state(p->pipeline, GST_STATE_NULL);
        gst_object_unref(p->webrtc);
        gst_object_unref(p->pipeline);
    }
    g_main_loop_unref(run.loop);
    // A non-zero status tells the calling benchmark that there is no result to read.
    return run.flowing < 0 ? 1 : 0;
}
