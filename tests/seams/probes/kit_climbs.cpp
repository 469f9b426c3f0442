// Checked by tst_seams_include_climbs, never built: a kit file that reaches an area's header by
// climbing out of its folder.
#include "../address/address_services.h"
