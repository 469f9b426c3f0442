#pragma once

typedef struct _GstElement GstElement;

namespace marvik::media {

// Counts our pipelines that still exist (not yet finalized), so tests and the
// call end can check that every pipeline was released.
void countPipeline(GstElement *pipeline);
int livePipelines();

} // namespace marvik::media
