#pragma once
// Designer content: the JSON files of the content folder, read once per scene
// build. A missing or malformed file gets a clear log message and the built-in
// defaults, never a crash. Readers name the file and the key path, so a
// message says exactly which value was wrong.
#include <filesystem>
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

    // Value at a "/"-separated path inside a file, or `def` (logged once as a
    // warning when the value exists but has the wrong type).
    int Int(const std::string& file, const std::string& path, int def) const;
    float Float(const std::string& file, const std::string& path, float def) const;
    bool Bool(const std::string& file, const std::string& path, bool def) const;
    std::string String(const std::string& file, const std::string& path, const std::string& def) const;
    glm::vec2 Vec2(const std::string& file, const std::string& path, glm::vec2 def) const;
    glm::vec3 Vec3(const std::string& file, const std::string& path, glm::vec3 def) const;
    // Colours as "#RRGGBB" / "#RRGGBBAA" strings or [r, g, b(, a)] arrays in 0..1.
    glm::vec4 Color(const std::string& file, const std::string& path, glm::vec4 def) const;
    const engine::Json* Find(const std::string& file, const std::string& path) const;

    static bool ParseColor(const engine::Json& v, glm::vec4& out);

private:
    std::filesystem::path dir_;
    engine::Json files_ = engine::Json::object();
};
