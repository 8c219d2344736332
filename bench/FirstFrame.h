// The hook of FirstFrame.cpp, what each program linked with it adds, and the clock that both
// the programs and the harness that starts them read.
#pragma once

#include <chrono>

// Nanoseconds of the monotonic clock, which every process of the machine reads alike.
inline long long MonotonicNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The resident memory of the process, in kilobytes.
long ResidentKilobytes();

// Runs once the first frame has been reported; the program that links FirstFrame.cpp defines
// it, and it ends the process.
void AfterFirstFrame();
