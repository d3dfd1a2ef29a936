#include "platform/desktop/frame_pacer.h"

#include <algorithm>

namespace engine::desktop {

// The margin stays between a quarter of a millisecond and four: below, a
// sleep on a busy machine wakes after the deadline; above, the wait burns a
// quarter of a frame for nothing.
FramePacer::FramePacer(uint64_t ticksPerSecond)
    : ticksPerSecond_(ticksPerSecond),
      minMargin_(ticksPerSecond / 4000),
      maxMargin_(ticksPerSecond / 250),
      margin_(ticksPerSecond / 1000) {}

uint64_t FramePacer::Deadline(uint64_t now, int fps) {
    if (fps <= 0) fps = 60;
    auto at = [&](uint64_t n) { return start_ + n * ticksPerSecond_ / static_cast<uint64_t>(fps); };
    if (fps != fps_ || at(frames_ + 1) <= now) {  // first frame, new rate, or late: start again from now
        fps_ = fps;
        start_ = now;
        frames_ = 0;
        return now;
    }
    return at(++frames_);
}

uint64_t FramePacer::SleepTicks(uint64_t now, uint64_t deadline) const {
    return deadline > now + margin_ ? deadline - now - margin_ : 0;
}

// How late sleeps wake: the margin rises at once to a quarter more than the
// latest lateness and comes down by a thirty-second a sleep.
void FramePacer::Slept(uint64_t asked, uint64_t took) {
    const uint64_t late = took > asked ? took - asked : 0;
    margin_ = std::clamp(std::max(late + late / 4, margin_ - margin_ / 32), minMargin_, maxMargin_);
}

// One sleep to the margin before the deadline, then the rest awake: a second
// sleep would wake as late as the first.
uint64_t FramePacer::Wait(int fps, const Clock& clock, const Sleep& sleep) {
    uint64_t now = clock();
    const uint64_t deadline = Deadline(now, fps);
    if (const uint64_t ticks = SleepTicks(now, deadline)) {
        sleep(ticks);
        const uint64_t woke = clock();
        Slept(ticks, woke - now);
        now = woke;
    }
    for (; now < deadline; now = clock()) sleep(0);
    return now;
}

}  // namespace engine::desktop
