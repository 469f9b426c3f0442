#pragma once

#include "util/device_channel.h"
#include "util/input_rules.h"
#include "util/json_map_text.h"
#include "util/korean_format.h"
#include "util/widgets/screen_notices.h"
#include "util/widgets/service_pages.h"
#include "util/widgets/sound_preview.h"

// The names the screens call (Util::phonePretty, Util::showToast, ...), each answered by the
// helper of its concern: formatting and input rules need no widget and live with the QtCore
// helpers; the notices, the web pages and the sound previews are the kit's.
class Util : public KoreanFormat,
             public InputRules,
             public JsonMapText,
             public DeviceChannel,
             public ScreenNotices,
             public ServicePages,
             public SoundPreview {};
