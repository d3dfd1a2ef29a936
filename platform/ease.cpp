/*
 * Maps a progress value through easing formulas and keyframed curves. EvaluateEase clamps its
 * input and applies the formula picked by an Ease, which EaseFromName can look up from text.
 * AnimationCurve sorts its keys by time at construction, and Evaluate relies on that order to find
 * the segment around a time by binary search.
 */
#include "platform/ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // 10 % overshoot

// Four parabolas joined end to end. Since n equals d squared, the first reaches 1 at t = 1 / 2.75;
// each later arc is shifted to its own lowest point and raised, so the dips get shallower: 0.75,
// 0.9375, 0.984375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        // Negative while t is between 0 and about 0.63 (1.70158 / 2.70158), then climbs to 1.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::OutBounce: return OutBounce(t);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

bool EaseFromName(const std::string& raw, Ease& out) {
    std::string n;
    for (char c : raw)
        if (c != '_' && c != '-' && c != ' ') n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Runs after folding, so "Ease_In-Back" has become "easeinback" and is cut to "inback".
    if (n.rfind("ease", 0) == 0) n = n.substr(4);
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},       {"inback", Ease::InBack},       {"outback", Ease::OutBack},
        {"outbounce", Ease::OutBounce}, {"outsine", Ease::OutSine},     {"inoutsine", Ease::InOutSine},
        {"inoutquad", Ease::InOutQuad}, {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},
    };
    for (auto& [name, e] : names)
        if (n == name) {
            out = e;
            return true;
        }
    // An unknown name leaves out unchanged.
    return false;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear01() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
AnimationCurve AnimationCurve::EaseInOut01() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The two range checks above ensure a key on each side of t, so both hi and hi - 1 are valid.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment's 0 to 1 range.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
