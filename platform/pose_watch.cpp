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

bool PoseWatch::Record(size_t at, const Entry& e) {
    static_assert(sizeof(Entry) == sizeof(void*) + 10 * sizeof(float), "compared as bytes: no padding");
    if (at == entries_.size()) {
        entries_.push_back(e);
        return true;
    }
    if (std::memcmp(&entries_[at], &e, sizeof e) == 0) return false;
    entries_[at] = e;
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
            changed |= Record(n++, {x, x->localPosition, x->localRotation, x->localScale});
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
