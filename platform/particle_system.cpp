/*
 * Runs a burst emitter: Play starts a cycle, and Update moves and ages the particles before
 * advancing the cycle clock, which fires the next burst or ends emission. The shared state is
 * run_; its emitting flag gates only the clock, so particles already out keep moving after
 * emission ends.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

glm::vec3 RandomDirection() {
    // Rejection sampling inside the unit ball gives uniform directions.
    for (int i = 0; i < 16; ++i) {
        glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        float len2 = glm::dot(v, v);
        // The lower bound keeps the division away from a near-zero length.
        if (len2 > 1e-4f && len2 <= 1.0f) return v / std::sqrt(len2);
    }
    return {0.0f, 1.0f, 0.0f};
}
}  // namespace

void ParticleSystem::Play() {
    if (run_.emitting) return;
    run_.emitting = true;
    run_.stopped = false;
    run_.cycleTime = 0.0f;
    if (isActiveAndEnabled())
        Emit(burstCount);
    else
        run_.pendingBurst = true;
}

void ParticleSystem::Stop() {
    run_.emitting = false;
    run_.stopped = true;
    run_.pendingBurst = false;
}

void ParticleSystem::Clear() { run_.particles.clear(); }

void ParticleSystem::Emit(int count) {
    glm::vec3 origin = transform().position();
    // With a cap of 1000 and 995 alive, a burst of 10 adds 5; a cap lowered below the live count
    // gives 0.
    int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = RandomDirection() * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.lifetime = startLifetime;
        run_.particles.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    // Play has already set emitting here, so calling it again would return early without the
    // burst.
    if (run_.pendingBurst) {
        run_.pendingBurst = false;
        Emit(burstCount);
    } else if (playOnAwake && !run_.emitting) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // A hidden effect does not keep running in the background.
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : run_.particles) {
        p.age += dt;
        p.velocity.y -= kGravity * gravity * dt;
        p.position += p.velocity * dt;
    }
    run_.particles.erase(std::remove_if(run_.particles.begin(), run_.particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     run_.particles.end());
    if (!run_.emitting) return;
    run_.cycleTime += dt;
    // The floor keeps the loop below finite when duration is zero or negative.
    float cycle = std::max(duration, 1e-3f);
    // A long frame catches up: with a cycle of 1 and cycleTime 2.5, looping fires two bursts and
    // carries 0.5 over.
    while (run_.emitting && run_.cycleTime >= cycle) {
        run_.cycleTime -= cycle;
        if (looping)
            Emit(burstCount);
        else
            run_.emitting = false;
    }
}

}  // namespace engine
