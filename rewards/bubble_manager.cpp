/*
 * Schedules spawn attempts by name. An attempt rolls a chance, picks a start and another end
 * point, copies a template and hands the copy to BubbleScript::GoTo. GoTo calls StopSpawn and its
 * arrival calls StartSpawn, so the timer rests while a bubble crosses. EndSpawn sets ended_, which
 * nothing here resets, so later starts and spawns return at once.
 */
#include "rewards/bubble_manager.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "rewards/bubble_script.h"
#include "services/developer_keys.h"

BubbleManager::BubbleManager() { Expose("SpawnBubble", &BubbleManager::SpawnBubble); }

void BubbleManager::Awake() { instance = this; }

void BubbleManager::Update() {
    if (DeveloperKeys::KeyDown(engine::KeyCode::G)) SpawnBubble();
}

void BubbleManager::StartSpawn() {
    if (ended_) return;
    // Both delays are drawn once per start: 5 and 7 give attempts at 5, 12 and 19 s.
    const float first = engine::Random::Range(timeSpawn.x, timeSpawn.y);
    const float every = engine::Random::Range(timeSpawn.x, timeSpawn.y);
    InvokeRepeating("SpawnBubble", first, every);
}

void BubbleManager::StopSpawn() { CancelInvoke("SpawnBubble"); }

void BubbleManager::EndSpawn() {
    ended_ = true;
    StopSpawn();
    for (auto& child : gameObject().children())
        if (child->GetComponent<BubbleScript>()) engine::Destroy(*child);
}

void BubbleManager::SpawnBubble() {
    if (ended_) return;
    // The integer roll runs from 0 to 99; with chanceSpawn 50, a roll of 50 passes and 51 skips
    // this attempt.
    if (chanceSpawn < static_cast<float>(engine::Random::Range(0, 100))) return;
    std::vector<engine::GameObject*> points;
    for (auto& p : listSpawn)
        if (p) points.push_back(p.get());
    std::vector<engine::GameObject*> templates;
    for (auto& t : bubble)
        if (t) templates.push_back(t.get());
    if (points.size() < 2 || templates.empty()) {
        engine::Log::Error("Bubbles need two spawn points and a bubble template");
        return;
    }
    const int from = engine::Random::Range(0, static_cast<int>(points.size()));
    engine::GameObject* start = points[from];
    // The start leaves this local list, so the end is drawn from the remaining entries.
    points.erase(points.begin() + from);
    engine::GameObject* chosen = templates[engine::Random::Range(0, static_cast<int>(templates.size()))];

    const glm::vec3 at = start->transform().position() + start->transform().up() * engine::Random::Range(0.0f, 0.5f);
    auto& made = engine::Instantiate(*chosen, &gameObject(), at, chosen->transform().rotation());
    made.transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

    engine::GameObject* to = points[engine::Random::Range(0, static_cast<int>(points.size()))];
    const float time = engine::Random::Range(timeMoving.x, timeMoving.y);
    if (auto* script = made.GetComponent<BubbleScript>()) script->GoTo(*to, time);
}
