/*
 * Connects a component to its game object and to the Engine, which keeps the timed calls and hears
 * about enabling. Delays become absolute times on the game clock: Invoke with delay 2 at time 5
 * schedules for 7. CallMethod looks names up in the table that Expose fills.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace engine {

// owner_ is dereferenced unchecked here and in name(), so both need a component that is already
// attached.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored first, so the engine's handler sees the new state; outside a scene only
    // the flag changes.
    if (owner_ && owner_->inScene()) Engine::Get().OnEnabledChanged(*this);
}

void Component::Invoke(const std::string& method, float delay) {
    Engine& e = Engine::Get();
    e.invokes().Schedule(*this, method, e.clock().time + delay, -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    Engine& e = Engine::Get();
    e.invokes().Schedule(*this, method, e.clock().time + delay, repeatRate);
}

void Component::CancelInvoke(const std::string& method) { Engine::Get().invokes().Cancel(*this, method); }
void Component::CancelInvoke() { Engine::Get().invokes().CancelAll(*this); }
bool Component::IsInvoking(const std::string& method) const {
    return Engine::Get().invokes().IsScheduled(*this, method);
}

bool Component::CallMethod(const std::string& method) {
    auto it = methods_.find(method);
    if (it == methods_.end()) {
        Log::Error("Trying to Invoke method: " + (owner_ ? owner_->name : std::string("?")) + "." + method +
                   " couldn't be called.");
        return false;
    }
    auto op = it->second;  // the operation may replace the table entry
    op(*this);
    return true;
}

}  // namespace engine
