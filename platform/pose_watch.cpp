#include "platform/pose_watch.h"

#include <cstring>

#include "platform/game_object.h"

namespace engine {

namespace {
const Transform* ParentOf(const Transform& t) {
    const GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

namespace {
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

bool PoseWatch::Record(size_t at, const Transform& t) {
    if (at == entries_.size()) {
        entries_.push_back({&t, t.localPosition, t.localRotation, t.localScale});
        return true;
    }
    Entry& e = entries_[at];
    // Field by field: each compare is then a few integer instructions.
    if (e.node == &t && SameBits(e.position, t.localPosition) && SameBits(e.rotation, t.localRotation) &&
        SameBits(e.scale, t.localScale))
        return false;
    e = {&t, t.localPosition, t.localRotation, t.localScale};
    return true;
}

bool PoseWatch::Seen(const Transform* node, size_t end) const {
    for (size_t i = 0; i < end; ++i)
        if (entries_[i].node == node) return true;
    return false;
}

bool PoseWatch::Changed(std::initializer_list<const Transform*> transforms) {
    bool changed = false;
    size_t n = 0, firstChainEnd = 0, chain = 0;
    for (const Transform* t : transforms) {
        for (const Transform* x = t; x; x = ParentOf(*x)) {
            // A chain has no repeats, so only later chains look for where
            // they meet the first; the node met is recorded too, which fixes
            // where they meet.
            const bool met = chain > 0 && Seen(x, firstChainEnd);
            changed |= Record(n++, *x);
            if (met) break;
        }
        if (chain++ == 0) firstChainEnd = n;
    }
    if (n != entries_.size()) {
        entries_.resize(n);
        changed = true;
    }
    return changed;
}

void WatchedWorldPose::Refresh(const Transform& t) {
    if (!watch_.Changed(t)) return;
    position_ = t.position();
    rotation_ = t.rotation();
}

}  // namespace engine
