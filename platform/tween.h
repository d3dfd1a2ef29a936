#pragma once
// Tweens: values driven over time on a target object, with eases, delays,
// ping-pong loops, unscaled time and completion callbacks. Each tween has an
// integer id (from 1; 0 and -1 never name a tween) that callers keep in a field
// to cancel a running tween before starting a new one.
//
//   int id = Tweens::Scale(obj, glm::vec3(1.2f), 0.1f).SetEase(Ease::OutBack).SetLoopPingPong(1);
//   Tweens::Cancel(id);
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ease.h"

namespace engine {

class GameObject;
class Object;
class ScrollRect;

enum class TweenKind {
    Position, LocalPosition, LocalX, LocalY, LocalZ, Rotation, LocalRotation,
    Scale, ScaleX, ScaleY, Color, Alpha, Value, Shake, ScrollHorizontal,
};

struct Tween {
    int id = 0;
    TweenKind kind = TweenKind::Value;
    std::weak_ptr<const Object> owner;  // the tween dies with its object
    GameObject* target = nullptr;
    ScrollRect* scroll = nullptr;
    glm::vec4 from{0.0f}, to{0.0f};
    bool fromSet = false;  // otherwise read from the target when the tween starts
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    Ease ease = Ease::Linear;
    std::optional<AnimationCurve> curve;
    int pingPongLoops = 0;  // round trips; -1 endless; 0 one way
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool dead = false;
    std::function<void(float)> onUpdate;  // value tweens: the value; others: the eased ratio
    std::function<void()> onComplete;
    std::vector<glm::vec3> shakePoints;  // offsets from the start position
};

class TweenEngine;

// Fluent settings of a tween just created; every setter is a no-op once the
// tween is gone.
class TweenHandle {
public:
    TweenHandle(TweenEngine* engine, int id) : engine_(engine), id_(id) {}
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // roundTrips < 0 (the default): back and forth without end.
    TweenHandle& SetLoopPingPong(int roundTrips = -1);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& SetOnComplete(std::function<void()> callback);
    TweenHandle& SetOnUpdate(std::function<void(float)> callback);
    TweenHandle& SetFrom(const glm::vec3& from);
    int id() const { return id_; }
    operator int() const { return id_; }

private:
    Tween* Get() const;
    TweenEngine* engine_;
    int id_;
};

class TweenEngine {
public:
    TweenHandle Add(Tween tween);
    Tween* Find(int id);
    void Update(float scaledDelta, float unscaledDelta);
    void Cancel(int id);
    void CancelAll(const GameObject& target);
    void Pause(const GameObject& target);
    void Resume(const GameObject& target);
    bool IsTweening(int id) const;
    bool IsTweening(const GameObject& target) const;
    size_t count() const;
    void Clear() { tweens_.clear(); }

private:
    void Advance(Tween& t, float delta);
    void Apply(Tween& t, float ratio);
    void CaptureStart(Tween& t);
    std::vector<Tween> tweens_;  // sorted by id
    int nextId_ = 1;
};

// Static facade on the current engine's tweens.
class Tweens {
public:
    static TweenHandle Move(GameObject& o, const glm::vec3& to, float time);
    static TweenHandle MoveLocal(GameObject& o, const glm::vec3& to, float time);
    static TweenHandle MoveLocalX(GameObject& o, float to, float time);
    static TweenHandle MoveLocalY(GameObject& o, float to, float time);
    static TweenHandle MoveLocalZ(GameObject& o, float to, float time);
    // Euler angles in degrees, blended component-wise from the current ones.
    static TweenHandle Rotate(GameObject& o, const glm::vec3& eulerTo, float time);
    static TweenHandle RotateLocal(GameObject& o, const glm::vec3& eulerTo, float time);
    static TweenHandle Scale(GameObject& o, const glm::vec3& to, float time);
    static TweenHandle ScaleX(GameObject& o, float to, float time);
    static TweenHandle ScaleY(GameObject& o, float to, float time);
    // Colour of the object's graphic (image, text, 3D text, renderer material).
    static TweenHandle Color(GameObject& o, const glm::vec4& to, float time);
    // Alpha of the object's canvas group when it has one, else of its graphic.
    static TweenHandle Alpha(GameObject& o, float to, float time);
    static TweenHandle Value(GameObject& o, float from, float to, float time, std::function<void(float)> onUpdate);
    // Shakes the local position around where it is and comes back to it.
    static TweenHandle ShakePosition(GameObject& o, float duration, float strength, int vibrato, float randomness,
                                     bool fadeOut);
    // Scrolls a scroll view's horizontal normalised position; eases out by default.
    static TweenHandle ScrollHorizontal(ScrollRect& scroll, float to, float duration);

    static void Cancel(int id);
    static void CancelAll(GameObject& o);
    static void Pause(GameObject& o);
    static void Resume(GameObject& o);
    static bool IsTweening(int id);
    static bool IsTweening(GameObject& o);
};

}  // namespace engine
