#pragma once
// Designer content: the JSON files of the content folder, read once per run
// and shared by every scene build. A missing or malformed file gets a clear
// log message and the built-in defaults, never a crash. Readers name the file
// and the key path, so a message says exactly which value was wrong; a value
// that is missing, of the wrong type or outside its range is reported with
// the default used, and ReportUnusedKeys names every key nothing read.
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/json.h"

class Content {
public:
    // Reads every *.json file of `dir` (match.json, studio.json, hud.json, ...)
    // keyed by file stem.
    static Content Load(const std::filesystem::path& dir);

    const std::filesystem::path& dir() const { return dir_; }
    // The object of one file ("match" for match.json); an empty object when
    // the file is missing or malformed.
    const engine::Json& File(const std::string& stem) const;

    // The range a designer number must lie in (bounds included). Numbers
    // without a range of their own get kAnyNumber, which still keeps them far
    // from the limits of the types that hold them.
    struct Range {
        double min;
        double max;
    };
    static constexpr Range kAnyNumber{-1.0e6, 1.0e6};

    // Value at a "/"-separated path inside a file, or `def` (logged as a
    // warning, with the file, the key and the default, when the value is
    // missing, has the wrong type or is outside its range).
    int Int(const std::string& file, const std::string& path, int def, Range range = kAnyNumber) const;
    float Float(const std::string& file, const std::string& path, float def, Range range = kAnyNumber) const;
    bool Bool(const std::string& file, const std::string& path, bool def) const;
    std::string String(const std::string& file, const std::string& path, const std::string& def) const;
    glm::vec2 Vec2(const std::string& file, const std::string& path, glm::vec2 def, Range range = kAnyNumber) const;
    glm::vec3 Vec3(const std::string& file, const std::string& path, glm::vec3 def) const;
    // Colours as "#RRGGBB" / "#RRGGBBAA" strings or [r, g, b(, a)] arrays in 0..1.
    glm::vec4 Color(const std::string& file, const std::string& path, glm::vec4 def) const;
    // The same without a default in code, for values whose one home is the
    // content file: a missing or wrong value is reported and the type's zero
    // (0, false, "", zero vector, transparent black) is used.
    int Int(const std::string& file, const std::string& path, Range range = kAnyNumber) const {
        return Int(file, path, 0, range);
    }
    float Float(const std::string& file, const std::string& path, Range range = kAnyNumber) const {
        return Float(file, path, 0.0f, range);
    }
    bool Bool(const std::string& file, const std::string& path) const { return Bool(file, path, false); }
    std::string String(const std::string& file, const std::string& path) const { return String(file, path, ""); }
    // (No Vec2 with a range alone: a braced default like {0.0f, 1.0f} would
    // read as either.)
    glm::vec2 Vec2(const std::string& file, const std::string& path) const { return Vec2(file, path, glm::vec2(0.0f)); }
    glm::vec3 Vec3(const std::string& file, const std::string& path) const { return Vec3(file, path, glm::vec3(0.0f)); }
    glm::vec4 Color(const std::string& file, const std::string& path) const { return Color(file, path, glm::vec4(0.0f)); }
    // The value (which counts as read, with everything under it), or null.
    const engine::Json* Find(const std::string& file, const std::string& path) const;

    // Warns, naming the file and the key, about every key of every file that
    // no lookup has read so far (a misspelt or retired key). A scene that
    // reads only some files names them (`only`), or those it leaves to the
    // other scene (`except`).
    void ReportUnusedKeys() const { ReportUnusedKeys({}, {}); }
    void ReportUnusedKeys(const std::set<std::string>& only, const std::set<std::string>& except) const;

    static bool ParseColor(const engine::Json& v, glm::vec4& out);

    // The files the game cannot run as designed without.
    static constexpr const char* kExpectedFiles[] = {"match", "studio", "levels", "hud", "shop", "rewards"};

private:
    const engine::Json* Lookup(const std::string& file, const std::string& path, const std::string& def) const;
    void Warn(const std::string& file, const std::string& path, const std::string& problem) const;
    void WrongType(const std::string& file, const std::string& path, const char* want, const std::string& def) const;
    void OutOfRange(const std::string& file, const std::string& path, const engine::Json& v, Range r,
                    const std::string& def) const;
    void ReportUnused(const std::string& file, const std::string& path, const engine::Json& v) const;

    std::filesystem::path dir_;
    engine::Json files_ = engine::Json::object();
    mutable std::set<std::string> read_;    // "file/path" of every value looked up
    mutable std::set<std::string> warned_;  // "file/path" of every value reported
};
