#include "assembly/content.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/text_limit.h"

namespace fs = std::filesystem;

namespace {
// Longer than any caption a screen can show; a text past it only costs time.
constexpr size_t kLongestText = 500;
const engine::Json& EmptyObject() {
    static const engine::Json empty = engine::Json::object();
    return empty;
}

bool InRange(double v, Content::Range r) { return std::isfinite(v) && v >= r.min && v <= r.max; }

// The path of a child: "a/b" under "a".
std::string Child(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }
}  // namespace

void Content::Warn(const std::string& file, const std::string& path, const std::string& problem) const {
    // Every scene build reads the same values: tell each problem once.
    if (!warned_.insert(Child(file, path)).second) return;
    engine::Log::Warning(fmt::format("content {}.json: '{}' {}", file, path, problem));
}

void Content::WrongType(const std::string& f, const std::string& p, const char* want, const std::string& def) const {
    Warn(f, p, fmt::format("should be {}; using the default {}", want, def));
}

void Content::OutOfRange(const std::string& f, const std::string& p, const engine::Json& v, Range r,
                         const std::string& def) const {
    Warn(f, p, fmt::format("is {}, outside {}..{}; using the default {}", v.dump(), r.min, r.max, def));
}

Content Content::Load(const fs::path& dir) {
    Content c;
    c.dir_ = dir;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        if (entry.path().stem() == "question_bank") continue;  // the stored question list, loaded on its own
        if (entry.path().stem() == "questions.meta") continue;  // the question generator's notes, for bank check
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        engine::Json value;
        std::string error;
        if (!engine::ParseJson(ss.str(), value, error) || !value.is_object()) {
            engine::Log::Error(fmt::format("content {}: not a valid JSON object ({}); using the built-in values",
                                           entry.path().filename().string(), error.empty() ? "not an object" : error));
            continue;
        }
        c.files_[entry.path().stem().string()] = std::move(value);
    }
    if (ec) engine::Log::Error(fmt::format("content folder {} cannot be read: {}", dir.string(), ec.message()));
    for (const char* stem : kExpectedFiles)
        if (!c.files_.contains(stem))
            engine::Log::Error(fmt::format("content {}.json is missing or unreadable in {}; using the built-in values",
                                           stem, dir.string()));
    return c;
}

const engine::Json& Content::File(const std::string& stem) const {
    auto it = files_.find(stem);
    return it == files_.end() ? EmptyObject() : *it;
}

const engine::Json* Content::Find(const std::string& file, const std::string& path) const {
    read_.insert(Child(file, path));
    const engine::Json* v = &File(file);
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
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

const engine::Json* Content::Lookup(const std::string& f, const std::string& p, const std::string& def) const {
    const auto* v = Find(f, p);
    if (!v && files_.contains(f))  // a missing file is reported once, at load
        Warn(f, p, fmt::format("is missing; using the default {}", def));
    return v;
}

int Content::Int(const std::string& f, const std::string& p, int def, Range r) const {
    const std::string defText = fmt::to_string(def);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (!v->is_number_integer()) {
        WrongType(f, p, "an integer", defText);
        return def;
    }
    // Read wide, so that a huge value is refused rather than wrapped.
    const double wide = v->is_number_unsigned() ? static_cast<double>(v->get<uint64_t>()) : static_cast<double>(v->get<int64_t>());
    r.min = std::max(r.min, static_cast<double>(std::numeric_limits<int>::min()));
    r.max = std::min(r.max, static_cast<double>(std::numeric_limits<int>::max()));
    if (!InRange(wide, r)) {
        OutOfRange(f, p, *v, r, defText);
        return def;
    }
    return static_cast<int>(wide);
}

float Content::Float(const std::string& f, const std::string& p, float def, Range r) const {
    const std::string defText = fmt::format("{}", def);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (!v->is_number()) {
        WrongType(f, p, "a number", defText);
        return def;
    }
    if (!InRange(v->get<double>(), r)) {
        OutOfRange(f, p, *v, r, defText);
        return def;
    }
    return v->get<float>();
}

bool Content::Bool(const std::string& f, const std::string& p, bool def) const {
    const std::string defText = std::string(def ? "true" : "false");
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    WrongType(f, p, "true or false", defText);
    return def;
}

std::string Content::String(const std::string& f, const std::string& p, const std::string& def) const {
    const std::string defText = fmt::format("\"{}\"", def);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        std::string cut = engine::CutText(text, kLongestText);
        if (cut.size() < text.size()) Warn(f, p, fmt::format("is longer than {} characters; cut there", kLongestText));
        return cut;
    }
    WrongType(f, p, "a string", defText);
    return def;
}

glm::vec2 Content::Vec2(const std::string& f, const std::string& p, glm::vec2 def, Range r) const {
    const std::string defText = fmt::format("[{}, {}]", def.x, def.y);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (!(v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())) {
        WrongType(f, p, "a pair of numbers [a, b]", defText);
        return def;
    }
    if (!InRange((*v)[0].get<double>(), r) || !InRange((*v)[1].get<double>(), r)) {
        OutOfRange(f, p, *v, r, defText);
        return def;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 Content::Vec3(const std::string& f, const std::string& p, glm::vec3 def) const {
    const std::string defText = fmt::format("[{}, {}, {}]", def.x, def.y, def.z);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    if (v->is_array() && v->size() == 3) {
        bool ok = true;
        for (const auto& x : *v) ok = ok && x.is_number() && InRange(x.get<double>(), kAnyNumber);
        if (ok) return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
    WrongType(f, p, "three numbers [x, y, z] within -1000000..1000000", defText);
    return def;
}

bool Content::ParseColor(const engine::Json& v, glm::vec4& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& c : v)
            if (!c.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

glm::vec4 Content::Color(const std::string& f, const std::string& p, glm::vec4 def) const {
    const std::string defText = fmt::format("[{}, {}, {}, {}]", def.r, def.g, def.b, def.a);
    const auto* v = Lookup(f, p, defText);
    if (!v) return def;
    glm::vec4 c;
    if (ParseColor(*v, c)) return c;
    WrongType(f, p, "a colour (\"#RRGGBB\" or [r, g, b])", defText);
    return def;
}

void Content::ReportUnused(const std::string& file, const std::string& path, const engine::Json& v) const {
    const std::string full = Child(file, path);
    if (read_.contains(full)) return;  // read whole, with everything under it
    // Something under this value was read: look at its children.
    auto under = read_.lower_bound(full + "/");
    const bool partly = under != read_.end() && under->rfind(full + "/", 0) == 0;
    if (!partly || !(v.is_object() || v.is_array())) {
        engine::Log::Warning(fmt::format("content {}.json: key '{}' is not used by the game", file, path));
        return;
    }
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) ReportUnused(file, Child(path, it.key()), it.value());
    else
        for (size_t i = 0; i < v.size(); ++i) ReportUnused(file, Child(path, std::to_string(i)), v[i]);
}

void Content::ReportUnusedKeys(const std::set<std::string>& only, const std::set<std::string>& except) const {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        if ((!only.empty() && !only.count(it.key())) || except.count(it.key())) continue;
        for (auto kv = it->begin(); kv != it->end(); ++kv) ReportUnused(it.key(), kv.key(), kv.value());
    }
}
