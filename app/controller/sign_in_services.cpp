/*
 * Holds the one shared set of services, empty until something is installed.
 */
#include "controller/sign_in_services.h"

SignInServices &SignInServices::instance() {
    static SignInServices services;
    return services;
}
