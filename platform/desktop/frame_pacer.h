#pragma once
// Holds a frame rate with steady frames: each picture has a deadline one
// period after the previous one, and is presented at it. The wait sleeps
// once, to a margin before the deadline, and spends the rest without
// sleeping, since a sleep wakes late by a varying amount (the margin follows
// how late the last sleeps woke). A frame that misses its deadline is presented at once
// and the schedule starts again from it: no burst of short frames to catch
// up after a hitch. Deadlines are counted from the schedule's start, so
// they do not drift whatever the clock's resolution.
#include <cstdint>
#include <functional>

namespace engine::desktop {

class FramePacer {
public:
    using Clock = std::function<uint64_t()>;
    // Sleeps about this many ticks; 0 gives the processor to others once.
    using Sleep = std::function<void(uint64_t ticks)>;

    // `ticksPerSecond`: the resolution of the clock it is given.
    explicit FramePacer(uint64_t ticksPerSecond);

    // The tick at which a picture ready at `now` is presented, to hold `fps`
    // frames per second (60 when fps <= 0); `now` itself when the deadline
    // has passed.
    uint64_t Deadline(uint64_t now, int fps);
    // Ticks to sleep at `now` waiting for `deadline`: up to the margin before
    // it; 0 when the rest is to be waited without sleeping.
    uint64_t SleepTicks(uint64_t now, uint64_t deadline) const;
    // A sleep asked for `asked` ticks took `took`.
    void Slept(uint64_t asked, uint64_t took);
    // Waits until the deadline of a picture ready now; returns the tick it
    // ended at.
    uint64_t Wait(int fps, const Clock& clock, const Sleep& sleep);

    uint64_t margin() const { return margin_; }

private:
    uint64_t ticksPerSecond_;
    uint64_t minMargin_, maxMargin_, margin_;
    uint64_t start_ = 0;  // the schedule's origin
    uint64_t frames_ = 0;  // deadlines since the origin
    int fps_ = 0;         // 0: no schedule yet
};

}  // namespace engine::desktop
