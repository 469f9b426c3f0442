// Compiled against the UI kit alone by tst_uikit_sees_no_area: the kit's own headers are found,
// a screen's header is not.
#include "ui/address/address_openers.h"
#include "ui/custom/custom_text.h"
