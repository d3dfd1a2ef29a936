#pragma once
// The engine's one static event: a class-wide notification whose listeners
// subscribe when their scene objects are created and unsubscribe (by the
// token Add gave them) when they are destroyed; the event itself outlives
// scene reloads.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class StaticEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns a token for Remove.
    int Add(Callback cb) {
        listeners_.push_back({++lastToken_, std::move(cb)});
        return lastToken_;
    }
    void Remove(int token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    bool HasListeners() const { return !listeners_.empty(); }
    // Listeners may subscribe or unsubscribe while the event is raised: the
    // ones present when it was raised are called, unless removed meanwhile.
    void Invoke(Args... args) {
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now)
            if (Contains(e.token)) e.cb(args...);
    }
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        int token;
        Callback cb;
    };
    bool Contains(int token) const {
        for (const Entry& e : listeners_)
            if (e.token == token) return true;
        return false;
    }
    std::vector<Entry> listeners_;
    int lastToken_ = 0;
};

}  // namespace engine
