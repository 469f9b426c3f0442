/*
 * Makes the GStreamer elements at the two ends of a call's audio. The sources are interchangeable
 * for the caller: the system's microphone, a tone, silence or a described bin, each handed out
 * without a parent. GStreamer must be initialised before these functions are called.
 */
#include "media/audio_devices.h"

#include <gst/gst.h>

namespace marvik::media::devices {
namespace {

// A monitor device records what an output plays, so it is no microphone although it is listed as a
// source.
bool isMonitor(GstDevice *device) {
    GstStructure *props = gst_device_get_properties(device);
    if (!props)
        return false;
    const gchar *cls = gst_structure_get_string(props, "device.class");
    const bool monitor = cls && g_str_equal(cls, "monitor");
    gst_structure_free(props);
    return monitor;
}

bool isDefault(GstDevice *device) {
    GstStructure *props = gst_device_get_properties(device);
    if (!props)
        return false;
    gboolean isDefault = FALSE;
    gst_structure_get_boolean(props, "is-default", &isDefault);
    gst_structure_free(props);
    return isDefault;
}

} // namespace

// Takes the first source that is no monitor, then prefers the default one: from a monitor, A and
// B, where B is the default, it picks B; with no default it picks A.
GstElement *systemSource() {
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    GstElement *source = nullptr;
    if (gst_device_monitor_start(monitor)) {
        GList *list = gst_device_monitor_get_devices(monitor);
        GstDevice *chosen = nullptr;
        for (GList *l = list; l; l = l->next) {
            auto *device = GST_DEVICE(l->data);
            if (isMonitor(device))
                continue;
            if (!chosen || isDefault(device))
                chosen = device;
            if (isDefault(device))
                break;
        }
        // The list holds the references to the devices, so the element is made before the list is
        // freed.
        if (chosen)
            source = gst_device_create_element(chosen, nullptr);
        g_list_free_full(list, gst_object_unref);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
    return source;
}

GstElement *toneSource(double frequency) {
    GstElement *src = gst_element_factory_make("audiotestsrc", nullptr);
    // Live, so that buffers come at the pace of the clock, as from a microphone.
    if (src)
        g_object_set(src, "is-live", TRUE, "wave", 0 /* sine */, "freq", frequency, "volume", 0.3, nullptr);
    return src;
}

GstElement *describedSource(const QString &description) {
    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
    // The parser may return a bin along with an error; that bin is released too, so a faulty
    // description yields null.
    if (error) {
        g_error_free(error);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    return bin;
}

GstElement *silentSource() {
    GstElement *src = gst_element_factory_make("audiotestsrc", nullptr);
    if (src)
        g_object_set(src, "is-live", TRUE, "wave", 4 /* silence */, nullptr);
    return src;
}

GstElement *playbackSink(bool countingOnly) {
    if (countingOnly) {
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        // Without sync the buffers are taken as they arrive, not at their clock time; without
        // async the sink does not hold up the state change until a first buffer comes.
        if (sink)
            g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        return sink;
    }
    return gst_element_factory_make("autoaudiosink", nullptr);
}

bool hasElement(const char *factory) {
    GstElementFactory *f = gst_element_factory_find(factory);
    if (!f)
        return false;
    gst_object_unref(f);
    return true;
}

} // namespace marvik::media::devices
