/*
 * Keeps a process-wide count of pipelines, lowered through a weak reference; it is atomic because
 * any thread may drop the last reference.
 */
#include "media/pipeline_census.h"

#include <gst/gst.h>

#include <atomic>

namespace marvik::media {
namespace {

std::atomic<int> g_live{0};

void pipelineFinalized(gpointer, GObject *) {
    --g_live;
}

} // namespace

void countPipeline(GstElement *pipeline) {
    ++g_live;
    g_object_weak_ref(G_OBJECT(pipeline), pipelineFinalized, nullptr);
}

int livePipelines() {
    return g_live.load();
}

} // namespace marvik::media
