#include "media/media_warm_up.h"

#include "media/audio_devices.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThreadPool>

#include <gst/gst.h>

#include <atomic>

namespace marvik::media::warm_up {
namespace {

// Every element a call's pipeline or its microphone check is made of, and what webrtcbin makes
// inside itself (ICE, DTLS, SRTP, RTP): loading each once keeps the plugin loading off the call.
constexpr const char *kElements[] = {
    "webrtcbin",  "nicesrc",      "nicesink",      "dtlsdec",         "dtlsenc",
    "srtpenc",    "srtpdec",      "rtpbin",        "opusenc",         "opusdec",
    "rtpopuspay", "rtpopusdepay", "rtppcmudepay",  "rtppcmadepay",    "mulawdec",
    "alawdec",    "audioconvert", "audioresample", "capsfilter",      "volume",
    "fakesink",   "audiotestsrc", "webrtcdsp",     "webrtcechoprobe", "autoaudiosink"};

void makeAndDrop(GstElement *element) {
    if (element)
        gst_object_unref(gst_object_ref_sink(element));
}

void work(bool systemDevices) {
    gst_init(nullptr, nullptr);
    // dtlsdec makes the process's DTLS certificate (an RSA key) when the first one is made.
    for (const char *factory : kElements)
        makeAndDrop(gst_element_factory_make(factory, nullptr));
    if (systemDevices)
        makeAndDrop(devices::systemSource());
}

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

// Lives on the UI thread; the worker reports to it through a queued call.
class Readiness : public QObject {
public:
    std::atomic<bool> started{false};
    bool ready = false;
    QList<Waiting> waiting;

    void finished() {
        ready = true;
        const QList<Waiting> due = std::exchange(waiting, {});
        for (const Waiting &w : due) {
            if (w.context)
                w.then();
        }
    }
};

Readiness &readiness() {
    // Made on the UI thread by the first start or whenReady; the application object owns it so
    // that a late report from the worker finds it gone rather than destroyed.
    static QPointer<Readiness> instance;
    if (!instance) {
        instance = new Readiness;
        instance->setParent(QCoreApplication::instance());
    }
    return *instance;
}

} // namespace

void start(bool systemDevices) {
    Readiness &r = readiness();
    if (r.started.exchange(true))
        return;
    const QPointer<Readiness> guard(&r);
    QThreadPool::globalInstance()->start([guard, systemDevices] {
        work(systemDevices);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard] {
                if (guard)
                    guard->finished();
            },
            Qt::QueuedConnection);
    });
}

void whenReady(QObject *context, std::function<void()> then, bool systemDevices) {
    Readiness &r = readiness();
    if (r.ready) {
        QMetaObject::invokeMethod(
            &r,
            [guard = QPointer<QObject>(context), then = std::move(then)] {
                if (guard)
                    then();
            },
            Qt::QueuedConnection);
        return;
    }
    r.waiting.append({context, std::move(then)});
    start(systemDevices);
}

} // namespace marvik::media::warm_up
