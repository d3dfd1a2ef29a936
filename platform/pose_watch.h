#pragma once
// PoseWatch: tells whether anything that places some transforms in the world
// changed since the last look: their local poses or those of any ancestor,
// or the chains themselves (re-parenting). Poses are compared by value, bit
// for bit, so no write can go unseen whoever made it; work that depends only
// on the watched chains can then be skipped, its result being bit-identical.
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;

class PoseWatch {
public:
    // Records the chains of the transforms (each itself, then its parents up
    // to the root; an ancestor shared with an earlier chain once) and says
    // whether they differ from those recorded before. The first look always
    // differs.
    bool Changed(std::initializer_list<const Transform*> transforms);
    bool Changed(const Transform& t) { return Changed({&t}); }
    // Forgets the record, so the next look differs.
    void Reset() { entries_.clear(); }

private:
    struct Entry {
        const Transform* node;  // later chains stop at a node of the first
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // Compares the entry at `at` with `t`'s local pose and records it there.
    bool Record(size_t at, const Transform& t);
    // Whether `node` was recorded in this look before `end`.
    bool Seen(const Transform* node, size_t end) const;
    std::vector<Entry> entries_;
};

// A transform's world position and rotation, worked out again (the same
// way, so to the same bits) only when its chain changed.
class WatchedWorldPose {
public:
    void Refresh(const Transform& t);
    const glm::vec3& position() const { return position_; }
    const glm::quat& rotation() const { return rotation_; }

private:
    PoseWatch watch_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
