#pragma once
// Engine: owns the scene, the frame loop and the engine services (clock,
// named calls, tweens, input). One engine is current at a time; game code
// reaches it through Engine::Get() or the static facades (Time, Input,
// Tweens). The engine knows nothing of windows: a front end feeds it input and
// calls Step() once per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/invoke_scheduler.h"
#include "platform/time.h"

namespace engine {

class TweenEngine;
class EventSystem;

class Engine {
public:
    using SceneDefinition = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine (the most recently constructed one still alive).
    static Engine& Get();
    static Engine* Current();

    // --- scene ---------------------------------------------------------
    void SetSceneDefinition(SceneDefinition build) { definition_ = std::move(build); }
    // Builds the scene now (first load).
    void LoadScene();
    // Asks for a reload: at the end of the current frame every object that
    // does not survive scene changes is destroyed, then the definition builds
    // a fresh scene.
    void ReloadScene() { reloadRequested_ = true; }
    bool reloadPending() const { return reloadRequested_; }
    long sceneLoadCount() const { return sceneLoads_; }

    // Creates an empty object in the scene (under parent, or at the root).
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Creates an object outside the scene, kept in the template library until
    // the next scene load: no callbacks run on it; copy it with Instantiate.
    GameObject& CreateTemplate(const std::string& name);
    // Copies a template or scene object (children, components and their
    // values) under parent, at a world position and orientation.
    GameObject& Instantiate(const GameObject& original, GameObject* parent, const glm::vec3& position,
                            const glm::quat& rotation);
    // Copies keeping the original's local pose under the new parent.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    // Destroys one component at the end of the frame.
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(const std::string& name, bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    size_t objectCount() const;
    size_t componentCount() const { return componentPtrs_.size(); }

    // --- frame loop ----------------------------------------------------
    // Advances one frame by `unscaledDelta` real seconds.
    void Step(float unscaledDelta);
    // Runs the quit callbacks, then destroys the scene.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Whether the front end can end the game at all (a browser's page
    // cannot close itself): the game offers no quitting where it cannot.
    bool quitAllowed() const { return quitAllowed_; }
    void SetQuitAllowed(bool allowed) { quitAllowed_ = allowed; }

    Clock& clock() { return clock_; }
    InputState& input() { return input_; }
    InvokeScheduler& invokes() { return invokes_; }
    TweenEngine& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnActivationChanged(GameObject& root);
    void OnEnabledChanged(Component& c);
    void MarkStartsDue() { startsDue_ = true; }

private:
    friend class GameObject;
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates(const std::vector<Component*>& list, void (Component::*phase)());
    void AddToPhaseLists(Component& c);
    void FinishDestroys();
    void DoReload();
    void DestroyNow(GameObject& object);
    void RunDestroyCallbacks(GameObject& object);
    void EnterScene(GameObject& object);
    void ActivateComponents(GameObject& object);
    void Reconcile(Component& c);
    void ReconcileTree(GameObject& object);
    void CompactComponents();
    std::shared_ptr<GameObject> CopyTree(const GameObject& original, class CloneContext& ctx);
    GameObject& Instantiate(const GameObject& original, GameObject* parent, const glm::vec3* position,
                            const glm::quat* rotation);

    SceneDefinition definition_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<GameObject>> templates_;
    // Every component in the scene, in creation order (the update order).
    std::vector<std::weak_ptr<Object>> components_;
    std::vector<Component*> componentPtrs_;
    // The components that override each per-frame callback, in creation order.
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<std::weak_ptr<Object>> pendingDestroy_;
    // Awake components whose Start has not run yet.
    std::vector<std::weak_ptr<Object>> pendingStart_;
    // Set when a component was awoken, or an object's active state or a
    // component's enabled flag changed: only then can a waiting Start be due.
    bool startsDue_ = false;
    Clock clock_;
    InputState input_;
    InvokeScheduler invokes_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<EventSystem> events_;
    double fixedAccumulator_ = 0.0;
    std::vector<std::weak_ptr<Object>> deferred_;  // objects built during a load
    bool building_ = false;
    bool freedSinceCompact_ = false;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
    bool quitAllowed_ = true;
    bool quitting_ = false;
    long sceneLoads_ = 0;
    Engine* previous_ = nullptr;
};

// Shortcuts on the current engine, as game code writes them.
inline GameObject& Instantiate(const GameObject& o, GameObject* parent, const glm::vec3& pos, const glm::quat& rot) {
    return Engine::Get().Instantiate(o, parent, pos, rot);
}
inline GameObject& Instantiate(const GameObject& o, GameObject* parent = nullptr) {
    return Engine::Get().Instantiate(o, parent);
}
inline void Destroy(GameObject& o) { Engine::Get().Destroy(o); }
inline void Destroy(Component& c) { Engine::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject& o) { Engine::Get().DontDestroyOnLoad(o); }

}  // namespace engine
