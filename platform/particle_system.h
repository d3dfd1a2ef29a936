#pragma once
// A simple particle effect: each cycle of `duration` seconds starts with a
// burst of `burstCount` particles at the object's position, flying in random
// directions at `startSpeed`, pulled down by `gravity`, and dying after
// `startLifetime`. Particles live in world space, so moving the emitter does
// not drag particles already emitted. The renderer draws particles().
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    glm::vec4 startColor{1.0f};
    int burstCount = 10;
    float duration = 1.0f;  // seconds per cycle
    bool looping = false;   // a new burst every cycle until stopped
    float startSpeed = 2.0f;
    float startSize = 0.1f;
    float startLifetime = 1.0f;
    float gravity = 0.0f;  // multiplier of 9.81 units/s^2 downwards
    bool playOnAwake = false;
    int maxParticles = 1000;

    // Starts a cycle with its burst. While a cycle is still running this does
    // nothing. Works on an inactive object too: the burst leaves when the
    // object is next shown.
    void Play();
    // Ends emission; particles already out live their lifetimes.
    void Stop();
    // Removes every particle now.
    void Clear();
    // Emitting (inside a cycle) or with particles still alive.
    bool isPlaying() const { return run_.emitting || (!run_.stopped && !run_.particles.empty()); }
    bool isEmitting() const { return run_.emitting; }
    const std::vector<Particle>& particles() const { return run_.particles; }
    int particleCount() const { return static_cast<int>(run_.particles.size()); }

    // Adds `count` particles at the emitter now.
    void Emit(int count);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Simulate(float dt);

    // Simulation state. A copy of the component starts stopped and empty: it
    // plays when asked (or on enable with playOnAwake), not because its
    // original was playing.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        std::vector<Particle> particles;
        bool emitting = false;
        bool stopped = true;
        bool pendingBurst = false;  // Play while inactive
        float cycleTime = 0.0f;
    } run_;
};

}  // namespace engine
