/*
 * Reads the JSON files of one folder into memory and answers typed lookups by file stem and
 * slash-separated path. Every getter goes through Find and takes the caller's default: a missing
 * value gives it silently, a value of the wrong type gives it with a warning. A broken file or
 * folder is logged and leaves its values absent, so the program goes on with defaults.
 */
#include "app/content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {
// Static, because File returns a reference that must outlive the call.
const engine::Json& EmptyObject() {
    static const engine::Json empty = engine::Json::object();
    return empty;
}

void WrongType(const std::string& file, const std::string& path, const char* want) {
    engine::Log::Warning(fmt::format("content {}.json: '{}' should be {}; using the default", file, path, want));
}
}  // namespace

// Files are keyed by name without extension, so "match.json" answers to "match". An unreadable
// folder gives a Content with no files rather than an exception.
Content Content::Load(const fs::path& dir) {
    Content c;
    c.dir_ = dir;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        if (entry.path().stem() == "question_bank") continue;  // the stored question list, loaded on its own
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        engine::Json value;
        std::string error;
        if (!engine::ParseJson(ss.str(), value, error) || !value.is_object()) {
            engine::Log::Error(fmt::format("content {}: not a valid JSON object ({}); using the built-in values",
                                           entry.path().filename().string(), error.empty() ? "not an object" : error));
            // The file is left out altogether, so lookups in it find an empty object and fall back
            // to their defaults.
            continue;
        }
        c.files_[entry.path().stem().string()] = std::move(value);
    }
    if (ec) engine::Log::Error(fmt::format("content folder {} cannot be read: {}", dir.string(), ec.message()));
    return c;
}

const engine::Json& Content::File(const std::string& stem) const {
    auto it = files_.find(stem);
    return it == files_.end() ? EmptyObject() : *it;
}

// Walks one path part at a time: "items/2/name" takes the key "items", the third element, then its
// "name". Empty parts are skipped, so an empty path gives the whole file and "a//b" equals "a/b".
// The pointer leads into this object's own data and must not outlive it.
const engine::Json* Content::Find(const std::string& file, const std::string& path) const {
    const engine::Json* v = &File(file);
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            // Objects are tried first, so a part made of digits is a key in an object and an index
            // only in an array.
            if (v->is_object()) {
                auto it = v->find(part);
                if (it == v->end()) return nullptr;
                v = &*it;
            } else if (v->is_array() && std::all_of(part.begin(), part.end(), ::isdigit)) {
                size_t i = std::stoul(part);
                if (i >= v->size()) return nullptr;
                v = &(*v)[i];
            } else {
                return nullptr;
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return v;
}

int Content::Int(const std::string& f, const std::string& p, int def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    // Strict: 3 is accepted, but 3.0 is stored as a floating-point number and gives the warning
    // and the default.
    if (v->is_number_integer()) return v->get<int>();
    WrongType(f, p, "an integer");
    return def;
}

float Content::Float(const std::string& f, const std::string& p, float def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    // Whole numbers are accepted here too, so a designer can write 2 for 2.0.
    if (v->is_number()) return v->get<float>();
    WrongType(f, p, "a number");
    return def;
}

bool Content::Bool(const std::string& f, const std::string& p, bool def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    WrongType(f, p, "true or false");
    return def;
}

std::string Content::String(const std::string& f, const std::string& p, const std::string& def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    WrongType(f, p, "a string");
    return def;
}

glm::vec2 Content::Vec2(const std::string& f, const std::string& p, glm::vec2 def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    // The size must be exactly two and both elements numbers before either is read; a longer array
    // is refused, not cut.
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        return {(*v)[0].get<float>(), (*v)[1].get<float>()};
    WrongType(f, p, "a pair of numbers [a, b]");
    return def;
}

glm::vec3 Content::Vec3(const std::string& f, const std::string& p, glm::vec3 def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number())
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    WrongType(f, p, "three numbers [x, y, z]");
    return def;
}

// Writes the result only when it returns true. Two forms are accepted: "#RRGGBB" or "#RRGGBBAA"
// text, and an array of three or four numbers. Alpha is 1 when left out.
bool Content::ParseColor(const engine::Json& v, glm::vec4& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Every digit is checked first because stoi throws on text without a digit and stops
        // quietly at a bad second one.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        // Two hex digits give 0 to 255, scaled to 0 to 1: "#FF8000" becomes 1, about 0.502, and 0.
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& c : v)
            if (!c.is_number()) return false;
        // Array numbers are taken as written, without the division by 255, so full red is [1, 0,
        // 0].
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

glm::vec4 Content::Color(const std::string& f, const std::string& p, glm::vec4 def) const {
    const auto* v = Find(f, p);
    if (!v) return def;
    glm::vec4 c;
    if (ParseColor(*v, c)) return c;
    WrongType(f, p, "a colour (\"#RRGGBB\" or [r, g, b])");
    return def;
}
