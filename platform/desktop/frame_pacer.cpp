#include "platform/desktop/frame_pacer.h"

namespace engine::desktop {

uint32_t FramePacer::WaitFor(uint64_t now, int fps) {
    if (fps <= 0) fps = 60;
    uint64_t period = ticksPerSecond_ / static_cast<uint64_t>(fps);
    if (!started_ || now > deadline_ + period) {
        started_ = true;
        deadline_ = now;
    }
    deadline_ += period;
    if (deadline_ <= now) return 0;
    return static_cast<uint32_t>((deadline_ - now) * 1000 / ticksPerSecond_);
}

}  // namespace engine::desktop
