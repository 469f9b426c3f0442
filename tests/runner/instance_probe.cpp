// Applies the host's single-instance rule, says so, and waits to be ended.
#include "runner/single_instance.h"

#include <unistd.h>

#include <cstdio>

int main() {
    marvik::runner::terminateOtherInstances();
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}
