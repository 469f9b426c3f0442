// Built against the media library alone by tst_seams_no_source_root: a library below the
// application does not find the application's headers by the source root's path.
#include "app/wiring.h"
#include "media/gst_media_engine.h"
