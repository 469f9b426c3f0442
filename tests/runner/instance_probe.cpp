// Applies the host's single-instance rule, says what it decided, and waits to be ended ("ready")
// or ends at once when a newer copy runs ("yielded").
#include "runner/single_instance.h"

#include <unistd.h>

#include <cstdio>

int main() {
    if (!marvik::runner::terminateOtherInstances()) {
        std::puts("yielded");
        return 0;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}
