#pragma once
// Easing functions (standard formulas) and designer curves.
#include <string>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InBack,
    OutBack,
    OutBounce,
    OutSine,
    InOutSine,
    InOutQuad,
    InQuad,
    OutQuad,
};

// t in [0, 1]; the result is 0 at 0 and 1 at 1 (back eases overshoot inside).
float EvaluateEase(Ease ease, float t);
// Parses "linear", "easeInBack", "easeOutBack", ... (case-insensitive,
// "ease" prefix optional); false when the name is unknown.
bool EaseFromName(const std::string& name, Ease& out);

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A designer curve: cubic Hermite segments between key frames, clamped
// outside the first and last key.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear01();
    static AnimationCurve EaseInOut01();

    float Evaluate(float t) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
