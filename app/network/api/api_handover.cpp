/*
 * Keeps one hook set for the whole process.
 */
#include "network/api/api_handover.h"

// Built on first call, with every hook still unset.
ApiHandover &ApiHandover::instance() {
    static ApiHandover hooks;
    return hooks;
}
