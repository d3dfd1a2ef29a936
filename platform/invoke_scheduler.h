#pragma once
// Delayed and repeating calls of a component's own operation by name, on the
// game clock (frozen while the time scale is 0).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Object;

class InvokeScheduler {
public:
    // repeatRate < 0: a single call.
    void Schedule(Component& c, const std::string& method, double due, float repeatRate);
    void Cancel(const Component& c, const std::string& method);
    void CancelAll(const Component& c);
    bool IsScheduled(const Component& c, const std::string& method) const;
    // Runs every call due at or before `now`, earliest first (ties in the
    // order they were scheduled). Calls scheduled while running wait for a
    // later frame unless already due.
    void RunDue(double now);
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Object> owner;
        Component* component;
        std::string method;
        double due;
        float repeatRate;
        uint64_t seq;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
