#pragma once
// Bookkeeping for one Instantiate: which original maps to which copy, and the
// Refs created by copying components, to be redirected once every copy exists.
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class RefBase;

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Active for the duration of one copy; Refs copy-constructed meanwhile
// register themselves here. Copies nest (a component copying a template in its
// own copy constructor is not supported and never needed).
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    CloneMap& map() { return map_; }
    void Register(RefBase* ref) { refs_.push_back(ref); }
    // Redirects every registered Ref that points into the copied hierarchy.
    void RemapAll();

    static CloneContext* Current();

private:
    CloneMap map_;
    std::vector<RefBase*> refs_;
    CloneContext* previous_;
};

}  // namespace engine
