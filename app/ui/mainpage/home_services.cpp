/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "ui/mainpage/home_services.h"

HomeServices &HomeServices::instance() {
    static HomeServices hooks;
    return hooks;
}
