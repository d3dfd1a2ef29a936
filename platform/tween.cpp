/*
 * Moves, turns, scales, fades and shakes objects over time. The Tweens functions build a Tween and
 * add it to the engine's list; the returned handle keeps only an id and looks the tween up on each
 * call, so using it after the tween has ended does nothing. Update advances the tweens each frame:
 * Advance turns elapsed time into a ratio, and Apply eases it, writes the value to the object and
 * calls onUpdate. Tweens are marked dead first and erased at the end of Update, because callbacks
 * may add or cancel tweens during the pass.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace engine {

// ------------------------------------------------------------- handle ---

Tween* TweenHandle::Get() const { return engine_ ? engine_->Find(id_) : nullptr; }

// Drops any curve set earlier, because Apply prefers a curve over the ease.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Get()) {
        t->ease = ease;
        t->curve.reset();
    }
    return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto* t = Get()) t->curve = curve;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto* t = Get()) t->delay = std::max(0.0f, s);
    return *this;
}
// Zero means a single run from start to end; a negative count is stored as -1 and repeats until
// cancelled.
TweenHandle& TweenHandle::SetLoopPingPong(int roundTrips) {
    if (auto* t = Get()) t->pingPongLoops = roundTrips < 0 ? -1 : roundTrips;
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = Get()) t->unscaled = ignore;
    return *this;
}
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> cb) {
    if (auto* t = Get()) t->onComplete = std::move(cb);
    return *this;
}
// Replaces the current callback, including the one passed to Tweens::Value.
TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> cb) {
    if (auto* t = Get()) t->onUpdate = std::move(cb);
    return *this;
}
// Marks the start as given, so CaptureStart does not read it from the object. Kinds that animate a
// single number use only x, even LocalY and LocalZ.
TweenHandle& TweenHandle::SetFrom(const glm::vec3& from) {
    if (auto* t = Get()) {
        t->from = glm::vec4(from, 0.0f);
        t->fromSet = true;
    }
    return *this;
}

// ------------------------------------------------------------- engine ---

TweenHandle TweenEngine::Add(Tween t) {
    // Ids rise and new tweens go to the end, which keeps the list sorted by id for the binary
    // search in Find.
    t.id = nextId_++;
    // A tween added without an owner is tied to its target's lifetime; Update drops tweens whose
    // owner is gone.
    if (t.target && t.owner.expired()) t.owner = t.target->weak_from_this();
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

// A dead tween counts as missing even while it is still in the list. The pointer is good only
// until the list grows or is compacted, so keep the id instead.
Tween* TweenEngine::Find(int id) {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id, [](const Tween& t, int v) { return t.id < v; });
    if (it == tweens_.end() || it->id != id || it->dead) return nullptr;
    return &*it;
}

void TweenEngine::Cancel(int id) {
    // Marking instead of erasing keeps the positions stable for an Update pass that may be
    // running. The object stays where it is and onComplete is not called.
    if (auto* t = Find(id)) t->dead = true;
}

void TweenEngine::CancelAll(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.target == &o) t.dead = true;
}
void TweenEngine::Pause(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.target == &o) t.paused = true;
}
void TweenEngine::Resume(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.target == &o) t.paused = false;
}

bool TweenEngine::IsTweening(int id) const { return const_cast<TweenEngine*>(this)->Find(id) != nullptr; }
bool TweenEngine::IsTweening(const GameObject& o) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.target == &o; });
}
size_t TweenEngine::count() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; });
}

namespace {
Graphic* GraphicOf(GameObject& o) { return o.GetComponent<Graphic>(); }

// Reads the current value in the layout Apply writes back: vectors in x, y, z, and single numbers
// copied into every component, of which Apply uses x.
glm::vec4 ReadValue(Tween& t) {
    GameObject& o = *t.target;
    Transform& tr = o.transform();
    switch (t.kind) {
        case TweenKind::Position: return glm::vec4(tr.position(), 0);
        case TweenKind::LocalPosition: return glm::vec4(tr.localPosition, 0);
        case TweenKind::LocalX: return glm::vec4(tr.localPosition.x);
        case TweenKind::LocalY: return glm::vec4(tr.localPosition.y);
        case TweenKind::LocalZ: return glm::vec4(tr.localPosition.z);
        case TweenKind::Rotation: return glm::vec4(tr.eulerAngles(), 0);
        case TweenKind::LocalRotation: return glm::vec4(tr.localEulerAngles(), 0);
        case TweenKind::Scale: return glm::vec4(tr.localScale, 0);
        case TweenKind::ScaleX: return glm::vec4(tr.localScale.x);
        case TweenKind::ScaleY: return glm::vec4(tr.localScale.y);
        case TweenKind::Color:
            if (auto* g = GraphicOf(o)) return g->GetColor();
            return glm::vec4(1.0f);
        case TweenKind::Alpha:
            // A CanvasGroup takes precedence over a Graphic; Apply must choose in the same order,
            // or the fade would start from another component's alpha.
            if (auto* cg = o.GetComponent<CanvasGroup>()) return glm::vec4(cg->alpha);
            if (auto* g = GraphicOf(o)) return glm::vec4(g->GetColor().a);
            return glm::vec4(1.0f);
        case TweenKind::Shake: return glm::vec4(tr.localPosition, 0);
        case TweenKind::ScrollHorizontal:
            return glm::vec4(t.scroll ? t.scroll->horizontalNormalizedPosition : 0.0f);
        case TweenKind::Value: return t.from;
    }
    return glm::vec4(0.0f);
}

// Rotations take the short way round each axis.
glm::vec4 NearestAngles(glm::vec4 from, glm::vec4 to) {
    // Changes the target by whole turns so that no axis moves more than 180 degrees. From 350 to
    // 10 the difference is -340, which becomes 20, so the target is 370 and the object turns 20
    // degrees forward.
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(to[i] - from[i], 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        to[i] = from[i] + d;
    }
    return to;
}
}  // namespace

// Runs on the first advance past the delay, so the start value is the one the object has then, not
// when the tween was created. Angles are adjusted here because that needs the start value.
void TweenEngine::CaptureStart(Tween& t) {
    t.started = true;
    if (!t.fromSet) t.from = ReadValue(t);
    if (t.kind == TweenKind::Rotation || t.kind == TweenKind::LocalRotation) t.to = NearestAngles(t.from, t.to);
}

void TweenEngine::Apply(Tween& t, float ratio) {
    float e = t.curve ? t.curve->Evaluate(ratio) : EvaluateEase(t.ease, ratio);
    // From 2 to 6 with an eased ratio of 0.25 gives 3.
    glm::vec4 v = t.from + (t.to - t.from) * e;
    GameObject* o = t.target;
    if (o) {
        Transform& tr = o->transform();
        switch (t.kind) {
            case TweenKind::Position: tr.SetPosition(glm::vec3(v)); break;
            case TweenKind::LocalPosition: tr.localPosition = glm::vec3(v); break;
            case TweenKind::LocalX: tr.localPosition.x = v.x; break;
            case TweenKind::LocalY: tr.localPosition.y = v.x; break;
            case TweenKind::LocalZ: tr.localPosition.z = v.x; break;
            case TweenKind::Rotation: tr.SetEulerAngles(glm::vec3(v)); break;
            case TweenKind::LocalRotation: tr.SetLocalEulerAngles(glm::vec3(v)); break;
            case TweenKind::Scale: tr.localScale = glm::vec3(v); break;
            case TweenKind::ScaleX: tr.localScale.x = v.x; break;
            case TweenKind::ScaleY: tr.localScale.y = v.x; break;
            case TweenKind::Color:
                if (auto* g = GraphicOf(*o)) g->SetColor(v);
                break;
            case TweenKind::Alpha:
                if (auto* cg = o->GetComponent<CanvasGroup>()) {
                    cg->alpha = v.x;
                } else if (auto* g = GraphicOf(*o)) {
                    glm::vec4 c = g->GetColor();
                    c.a = v.x;
                    g->SetColor(c);
                }
                break;
            case TweenKind::Shake: {
                // Piecewise linear through the precomputed offsets.
                const auto& pts = t.shakePoints;
                // Uses the plain ratio, so easing does not affect a shake. With 5 points, ratio
                // 0.6 gives 2.4: 40 percent of the way from point 2 to point 3.
                float s = std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(pts.size() - 1);
                // Capped at the last segment, so that at ratio 1 the point after i still exists.
                size_t i = std::min(static_cast<size_t>(s), pts.size() - 2);
                glm::vec3 off = glm::mix(pts[i], pts[i + 1], s - static_cast<float>(i));
                // Offsets are added to the captured start, not to the current position, so they do
                // not build up from frame to frame.
                tr.localPosition = glm::vec3(t.from) + off;
                break;
            }
            case TweenKind::ScrollHorizontal:
                if (t.scroll) t.scroll->SetHorizontalNormalizedPosition(v.x);
                break;
            case TweenKind::Value: break;
        }
    }
    if (t.onUpdate) {
        // Called through a copy, because a callback that adds a tween can reallocate the list and
        // destroy the stored function while it runs.
        auto cb = t.onUpdate;
        // Single-number kinds other than ScaleX and ScaleY report the animated value; the rest
        // report the eased ratio.
        cb(t.kind == TweenKind::Value || t.kind == TweenKind::Alpha || t.kind == TweenKind::ScrollHorizontal ||
                   t.kind == TweenKind::LocalX || t.kind == TweenKind::LocalY || t.kind == TweenKind::LocalZ
               ? v.x
               : e);
    }
}

void TweenEngine::Update(float scaledDelta, float unscaledDelta) {
    // Tweens started by callbacks during this pass begin next frame.
    size_t n = tweens_.size();
    // Goes by index, because Advance can reallocate the list through a callback. Nothing is erased
    // until the loop ends, so the indexes keep their meaning.
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead || tweens_[i].paused) continue;
        // Must come before Advance, which uses the raw target pointer.
        if (tweens_[i].owner.expired()) {
            tweens_[i].dead = true;
            continue;
        }
        Advance(tweens_[i], tweens_[i].unscaled ? unscaledDelta : scaledDelta);
    }
    // remove_if keeps the remaining tweens in order, so the list stays sorted by id.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                  tweens_.end());
}

void TweenEngine::Advance(Tween& tw, float delta) {
    int id = tw.id;
    tw.elapsed += delta;
    // The delay is counted within elapsed, so time beyond it is not lost: with a delay of 0.5 and
    // 0.6 elapsed, the tween starts 0.1 into its run.
    if (tw.elapsed < tw.delay) return;
    if (!tw.started) CaptureStart(tw);
    double run = tw.elapsed - tw.delay;
    // The lower bound prevents a division by zero; a duration of zero or less finishes on the
    // first advance after the delay.
    double d = std::max(1e-6, static_cast<double>(tw.duration));
    bool finished = false;
    float ratio;
    if (tw.pingPongLoops == 0) {
        ratio = static_cast<float>(std::min(1.0, run / d));
        finished = run >= d - 1e-9 || tw.duration <= 0.0f;
        if (tw.duration <= 0.0f) ratio = 1.0f;
    } else {
        // Legs alternate forth and back; a finished round trip ends at the start.
        double legs = run / d;
        // The small tolerance counts a leg as complete when rounding leaves it just short. The
        // fraction below can then be slightly negative, hence its clamp.
        long leg = static_cast<long>(std::floor(legs + 1e-9));
        // With a duration of 1 and 2 round trips, a run of 3.25 is leg 3, an odd one, so the ratio
        // is 1 - 0.25 = 0.75. At 4 the tween finishes at ratio 0.
        if (tw.pingPongLoops > 0 && leg >= 2L * tw.pingPongLoops) {
            finished = true;
            ratio = 0.0f;
        } else {
            float frac = static_cast<float>(legs - static_cast<double>(leg));
            frac = std::clamp(frac, 0.0f, 1.0f);
            ratio = (leg % 2 == 0) ? frac : 1.0f - frac;
        }
    }
    const Tween* before = tweens_.data();
    Apply(tw, ratio);
    // The callbacks may have added tweens (reallocating the list) or
    // cancelled this one: look it up again only when the list moved.
    Tween* t = tweens_.data() == before ? &tw : Find(id);
    // A tween cancelled by its own onUpdate stops here, so onComplete is not called.
    if (!t || t->dead || !finished) return;
    // Set before onComplete runs, so the callback already sees this tween as ended and can start a
    // follow-up on the same object.
    t->dead = true;
    if (t->onComplete) {
        // Moved into a local, because the callback may add tweens and so move the list that holds
        // this one.
        auto cb = std::move(t->onComplete);
        cb();
    }
}

// ------------------------------------------------------------- facade ---

namespace {
TweenEngine& E() { return Engine::Get().tweens(); }

// Leaves the start value unset, so it is read from the object when the tween begins. The weak
// owner lets Update notice that the object was destroyed.
TweenHandle Make(GameObject& o, TweenKind kind, glm::vec4 to, float time) {
    Tween t;
    t.kind = kind;
    t.target = &o;
    t.owner = o.weak_from_this();
    t.to = to;
    t.duration = time;
    return E().Add(std::move(t));
}
}  // namespace

TweenHandle Tweens::Move(GameObject& o, const glm::vec3& to, float time) {
    return Make(o, TweenKind::Position, glm::vec4(to, 0), time);
}
TweenHandle Tweens::MoveLocal(GameObject& o, const glm::vec3& to, float time) {
    return Make(o, TweenKind::LocalPosition, glm::vec4(to, 0), time);
}
TweenHandle Tweens::MoveLocalX(GameObject& o, float to, float time) { return Make(o, TweenKind::LocalX, glm::vec4(to), time); }
TweenHandle Tweens::MoveLocalY(GameObject& o, float to, float time) { return Make(o, TweenKind::LocalY, glm::vec4(to), time); }
TweenHandle Tweens::MoveLocalZ(GameObject& o, float to, float time) { return Make(o, TweenKind::LocalZ, glm::vec4(to), time); }
TweenHandle Tweens::Rotate(GameObject& o, const glm::vec3& to, float time) {
    return Make(o, TweenKind::Rotation, glm::vec4(to, 0), time);
}
TweenHandle Tweens::RotateLocal(GameObject& o, const glm::vec3& to, float time) {
    return Make(o, TweenKind::LocalRotation, glm::vec4(to, 0), time);
}
TweenHandle Tweens::Scale(GameObject& o, const glm::vec3& to, float time) {
    return Make(o, TweenKind::Scale, glm::vec4(to, 0), time);
}
TweenHandle Tweens::ScaleX(GameObject& o, float to, float time) { return Make(o, TweenKind::ScaleX, glm::vec4(to), time); }
TweenHandle Tweens::ScaleY(GameObject& o, float to, float time) { return Make(o, TweenKind::ScaleY, glm::vec4(to), time); }
TweenHandle Tweens::Color(GameObject& o, const glm::vec4& to, float time) { return Make(o, TweenKind::Color, to, time); }
TweenHandle Tweens::Alpha(GameObject& o, float to, float time) { return Make(o, TweenKind::Alpha, glm::vec4(to), time); }

// Writes nothing to the object, which only sets the tween's lifetime and lets CancelAll, Pause and
// Resume find it. The numbers reach the caller through onUpdate.
TweenHandle Tweens::Value(GameObject& o, float from, float to, float time, std::function<void(float)> onUpdate) {
    Tween t;
    t.kind = TweenKind::Value;
    t.target = &o;
    t.owner = o.weak_from_this();
    t.from = glm::vec4(from);
    t.fromSet = true;
    t.to = glm::vec4(to);
    t.duration = time;
    t.onUpdate = std::move(onUpdate);
    return E().Add(std::move(t));
}

TweenHandle Tweens::ShakePosition(GameObject& o, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    // One offset per vibration; each turns away from the previous direction
    // by about 180 degrees give or take `randomness`, shrinking when fading.
    int n = std::max(2, static_cast<int>(std::round(vibrato * duration)));
    // The path starts and ends at zero offset, so the object returns to its start. A vibrato of 10
    // over 0.5 seconds gives 5 offsets and 7 points in all.
    std::vector<glm::vec3> pts{glm::vec3(0.0f)};
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        // With 5 offsets the fading factors are 1, 0.8, 0.6, 0.4 and 0.2.
        float k = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        float r = glm::radians(angle);
        pts.emplace_back(std::cos(r) * strength * k, std::sin(r) * strength * k, 0.0f);
        angle += 180.0f + Random::Range(-randomness, randomness);
    }
    pts.emplace_back(0.0f);
    Tween t;
    t.kind = TweenKind::Shake;
    t.target = &o;
    t.owner = o.weak_from_this();
    t.duration = duration;
    t.shakePoints = std::move(pts);
    return E().Add(std::move(t));
}

TweenHandle Tweens::ScrollHorizontal(ScrollRect& s, float to, float duration) {
    Tween t;
    t.kind = TweenKind::ScrollHorizontal;
    t.target = &s.gameObject();
    // Owned by the scroll component rather than its game object, because Apply uses the raw scroll
    // pointer and the component may go first.
    t.owner = s.weak_from_this();
    t.scroll = &s;
    t.to = glm::vec4(to);
    t.duration = duration;
    // Only a starting choice; SetEase on the returned handle replaces it.
    t.ease = Ease::OutQuad;
    return E().Add(std::move(t));
}

void Tweens::Cancel(int id) { E().Cancel(id); }
void Tweens::CancelAll(GameObject& o) { E().CancelAll(o); }
void Tweens::Pause(GameObject& o) { E().Pause(o); }
void Tweens::Resume(GameObject& o) { E().Resume(o); }
bool Tweens::IsTweening(int id) { return E().IsTweening(id); }
bool Tweens::IsTweening(GameObject& o) { return E().IsTweening(o); }

}  // namespace engine
