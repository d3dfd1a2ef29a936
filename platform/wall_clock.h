#pragma once
// The device's date and time, as whole seconds since 1970-01-01 00:00 read on
// the local clock (the local time taken as it reads, no conversion to UTC).
// Runs that step a simulated clock (headless runs, tests) make it follow the
// engine's unscaled time from a chosen start, so that waits measured in dates
// pass as fast as the simulation.
#include <cstdint>

namespace engine {

class WallClock {
public:
    // Local date and time now, in seconds (with fractions).
    static double Now();
    // The real local clock (the default).
    static void UseSystem();
    // From now on: `start` plus the current engine's unscaled time since this
    // call.
    static void UseSimulated(double start);
    // A fixed time (tests); Advance moves it.
    static void Set(double localSeconds);
    static void Advance(double seconds);
    // The real local clock read now, whatever the mode.
    static double SystemNow();
};

}  // namespace engine
