#pragma once
// Holds a frame rate by sleeping, never spinning: each frame has a deadline one
// period after the previous one, and the loop sleeps until it. Deadlines add
// up, so sleeps that overshoot by a little are made up by the next frames; a
// loop that falls behind by more than a frame starts afresh instead of
// rushing to catch up.
#include <cstdint>

namespace engine::desktop {

class FramePacer {
public:
    // `ticksPerSecond`: the resolution of the clock passed to WaitFor.
    explicit FramePacer(uint64_t ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}

    // Milliseconds to sleep after a frame that ended at `now` (ticks), to hold
    // `fps` frames per second (60 when fps <= 0).
    uint32_t WaitFor(uint64_t now, int fps);

private:
    uint64_t ticksPerSecond_;
    uint64_t deadline_ = 0;
    bool started_ = false;
};

}  // namespace engine::desktop
