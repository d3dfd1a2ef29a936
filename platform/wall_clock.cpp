/*
 * Serves local time from one shared state whose mode selects the real clock, a start plus elapsed
 * unscaled time, or a fixed value that moves only through Advance.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <ctime>

#include "platform/time.h"

namespace engine {

namespace {
enum class Mode { System, Simulated, Fixed };
struct State {
    Mode mode = Mode::System;
    double base = 0.0;      // Simulated: start; Fixed: the time
    double unscaled0 = 0.0;  // Simulated: unscaled time at the switch
};
State& S() {
    static State s;
    return s;
}
}  // namespace

double WallClock::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The local fields read as if they were UTC.
    const double whole = static_cast<double>(timegm(&local));
    // The calendar fields hold whole seconds only, so the fraction is taken from the original
    // reading.
    const double fraction = duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return whole + fraction;
}

double WallClock::Now() {
    const State& s = S();
    switch (s.mode) {
        case Mode::System: return SystemNow();
        // With base 1000 and a switch at unscaled time 5, time 8 reads 1003.
        case Mode::Simulated: return s.base + (static_cast<double>(Time::unscaledTime()) - s.unscaled0);
        case Mode::Fixed: return s.base;
    }
    return SystemNow();
}

void WallClock::UseSystem() { S().mode = Mode::System; }

void WallClock::UseSimulated(double start) {
    S() = {Mode::Simulated, start, static_cast<double>(Time::unscaledTime())};
}

void WallClock::Set(double localSeconds) { S() = {Mode::Fixed, localSeconds, 0.0}; }

void WallClock::Advance(double seconds) {
    if (S().mode == Mode::Fixed) S().base += seconds;
}

}  // namespace engine
