/*
 * Holds the one shared hook table, made on first use.
 */
#include "ui/address/address_services.h"

AddressServices &AddressServices::instance() {
    static AddressServices hooks;
    return hooks;
}
