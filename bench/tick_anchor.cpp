// The limit of bench/idle.sh during a call: a daemon-like loop that wakes at every whole second, reads the
// clock and makes the texts a meter shows (time and amount), and sleeps again. Nothing else.
//
//   tick_anchor        runs until it is terminated

#include <time.h>

#include <cstdio>

// Read back, so the formatting is not optimised away.
volatile char kept;

int main() {
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    char text[64];
    long seconds = 0;
    for (;;) {
        ++next.tv_sec;
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
        }
        ++seconds;
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld  %ld,%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60, seconds / 100, seconds % 100);
        kept = text[7];
    }
}
