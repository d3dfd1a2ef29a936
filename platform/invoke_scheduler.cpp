#include "platform/invoke_scheduler.h"

#include <algorithm>

#include "platform/component.h"

namespace engine {

void InvokeScheduler::Schedule(Component& c, const std::string& method, double due, float repeatRate) {
    entries_.push_back({c.weak_from_this(), &c, method, due, repeatRate, nextSeq_++, false});
}

void InvokeScheduler::Cancel(const Component& c, const std::string& method) {
    for (auto& e : entries_)
        if (e.component == &c && e.method == method) e.cancelled = true;
}

void InvokeScheduler::CancelAll(const Component& c) {
    for (auto& e : entries_)
        if (e.component == &c) e.cancelled = true;
}

bool InvokeScheduler::IsScheduled(const Component& c, const std::string& method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.component == &c && e.method == method && !e.owner.expired();
    });
}

void InvokeScheduler::RunDue(double now) {
    // Each pass runs the earliest due call; a repeating call is rescheduled
    // and may run again in the same frame when the frame was long, but a call
    // with a zero rate runs at most once a frame.
    std::vector<uint64_t> ranZeroRate;
    for (;;) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
            const Entry& e = entries_[i];
            if (e.cancelled || e.owner.expired() || e.due > now + 1e-9) continue;
            if (e.repeatRate <= 0.0f && e.repeatRate >= 0.0f &&
                std::find(ranZeroRate.begin(), ranZeroRate.end(), e.seq) != ranZeroRate.end())
                continue;
            if (best < 0 || e.due < entries_[best].due ||
                (e.due == entries_[best].due && e.seq < entries_[best].seq))
                best = i;
        }
        if (best < 0) break;
        Entry& e = entries_[best];
        Component* target = e.component;
        std::string method = e.method;
        if (e.repeatRate < 0.0f) {
            e.cancelled = true;
        } else if (e.repeatRate == 0.0f) {
            ranZeroRate.push_back(e.seq);
            e.due = now;
        } else {
            e.due += e.repeatRate;
        }
        target->CallMethod(method);  // may add or cancel entries
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || e.owner.expired(); }),
                   entries_.end());
}

}  // namespace engine
