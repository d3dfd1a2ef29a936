/*
 * Loads a folder of designer JSON files and hands out typed, checked values from them, falling
 * back on shipped values or the caller's default. Load fills the table of files; the typed getters
 * all pass through Read, which finds a value by its slash path, parses it and explains any
 * fallback. Although const, the getters keep records: problems told, paths read, lists opened and
 * values declared. ReportUnusedKeys compares the files with those records, so it has to run after
 * the builders have read what they need.
 */
#include "assembly/content.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/text_limit.h"
#include "assembly/shipped_content.h"

namespace fs = std::filesystem;

namespace {
// Longer than any caption a screen can show; a text past it only costs time.
constexpr size_t kLongestText = 500;
// One lasting empty object lets File and Shipped return a reference for an unknown name; lookups
// in it simply find nothing.
const engine::Json& EmptyObject() {
    static const engine::Json empty = engine::Json::object();
    return empty;
}

// Both ends belong to the range, while NaN and infinities are turned down.
bool InRange(double v, Content::Range r) { return std::isfinite(v) && v >= r.min && v <= r.max; }

// The path of a child: "a/b" under "a".
std::string Child(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }
}  // namespace

// The key is file and path without the problem, so a second, different problem at the same path
// stays untold. The refused flag marks a value that was present but turned down, which counts as
// an error; otherwise the message is a plain warning.
void Content::Warn(const std::string& file, const std::string& path, const std::string& problem, bool refused) const {
    // Every scene build reads the same values: tell each problem once.
    if (!warned_.insert(Child(file, path)).second) return;
    problems_.push_back({refused, fmt::format("content {}.json: '{}' {}", file, path, problem)});
    if (refused) ++errors_;
    engine::Log::Warning(problems_.back().text);
}

// Shares its record with Warn: a path that was already warned about is not reported here again.
// What gets through always counts as an error.
void Content::Fail(const std::string& file, const std::string& path, const std::string& problem) const {
    if (!warned_.insert(Child(file, path)).second) return;
    problems_.push_back({true, fmt::format("content {}.json: '{}' {}", file, path, problem)});
    ++errors_;
    engine::Log::Error(problems_.back().text);
}

// For trouble with a whole file or folder, which has no value path; repeated messages are
// therefore not filtered.
void Content::FileError(const std::string& message) {
    problems_.push_back({true, message});
    ++errors_;
    engine::Log::Error(message);
}

// Errors are counted among the problems too: two warnings and one error give "3 problems (1
// error)". An empty string means there is nothing to tell.
std::string Content::Summary() const {
    if (problems_.empty()) return "";
    return fmt::format("content: {} problem{} ({} error{}) in {}; see game.log or `quizstudio content check`",
                       problems_.size(), problems_.size() == 1 ? "" : "s", errors_, errors_ == 1 ? "" : "s",
                       dir_.string());
}

namespace {
// The shipped files, parsed once per process.
const engine::Json& ShippedFiles() {
    static const engine::Json files = [] {
        engine::Json all = engine::Json::object();
        for (const ShippedFile& f : ShippedContentFiles()) {
            engine::Json value;
            std::string error;
            // An entry that does not parse to an object is left out, and from then on counts as
            // not shipped at all.
            if (engine::ParseJson(std::string(f.text), value, error) && value.is_object())
                all[std::string(f.stem)] = std::move(value);
        }
        return all;
    }();
    return files;
}

// The text of one designer file, or nullopt (with the reason) when it cannot
// be read as a JSON object.
std::optional<engine::Json> ReadObject(const fs::path& path, std::string& error) {
    // Binary mode hands the parser the bytes as they stand, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    engine::Json value;
    if (!engine::ParseJson(ss.str(), value, error) || !value.is_object()) {
        // Text that parses well but holds, say, a list leaves no parser message, so the reason is
        // supplied here.
        if (error.empty()) error = "not an object";
        return std::nullopt;
    }
    return value;
}
}  // namespace

const engine::Json& Content::Shipped(const std::string& stem) {
    auto it = ShippedFiles().find(stem);
    return it == ShippedFiles().end() ? EmptyObject() : *it;
}

// The pointer leads into data that lasts as long as the process, so a caller may keep it. Null
// means there is no such shipped value.
const engine::Json* Content::ShippedValue(const std::string& file, const std::string& path) {
    return Walk(Shipped(file), path);
}

// Ends with an entry for each shipped file, taken from the folder or else from the shipped copy. A
// folder that cannot be opened skips the loop with ec set; it is reported, and the last loop then
// fills in all the shipped files.
Content Content::Load(const fs::path& dir) {
    Content c;
    c.dir_ = dir;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        if (entry.path().stem() == "question_bank") continue;  // the stored question list, loaded on its own
        if (entry.path().stem() == "questions.meta") continue;  // the question generator's notes, for bank check
        const std::string stem = entry.path().stem().string();
        std::string error;
        auto value = ReadObject(entry.path(), error);
        if (value) {
            c.files_[stem] = std::move(*value);
            continue;
        }
        const bool shipped = ShippedFiles().contains(stem);
        c.FileError(fmt::format("content {}: not a valid JSON object ({}); {}", entry.path().filename().string(), error,
                                shipped ? "using the shipped values" : "it is left out"));
        // Storing the shipped copy now also keeps the loop below from reporting the same file a
        // second time as missing.
        if (shipped) c.files_[stem] = Shipped(stem);
    }
    if (ec) c.FileError(fmt::format("content folder {} cannot be read: {}", dir.string(), ec.message()));
    for (auto it = ShippedFiles().begin(); it != ShippedFiles().end(); ++it) {
        if (c.files_.contains(it.key())) continue;
        c.FileError(fmt::format("content {}.json is missing or unreadable in {}; using the shipped values", it.key(),
                                dir.string()));
        c.files_[it.key()] = *it;
    }
    return c;
}

const engine::Json& Content::File(const std::string& stem) const {
    auto it = files_.find(stem);
    return it == files_.end() ? EmptyObject() : *it;
}

// Follows a path step by step: "men/2/skin" takes key "men", item 2 counted from zero, then key
// "skin". Empty parts are skipped, so an empty path gives the root itself. A missing key, an index
// past the end or a step into a plain value gives null.
const engine::Json* Content::Walk(const engine::Json& root, const std::string& path) {
    const engine::Json* v = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            if (v->is_object()) {
                auto it = v->find(part);
                if (it == v->end()) return nullptr;
                v = &*it;
            } else if (v->is_array() && part.size() < 10 && std::all_of(part.begin(), part.end(), ::isdigit)) {
                // At most nine digits get here, so the number is below 1000000000 and cannot
                // overflow the conversion.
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

// The path is recorded even when nothing is found. It counts as read whole, so ReportUnused will
// not look at anything beneath it.
const engine::Json* Content::Find(const std::string& file, const std::string& path) const {
    read_.insert(Child(file, path));
    return Walk(File(file), path);
}

namespace {
// Null stands both for a missing value and for one of the wrong kind, so callers need a single
// check.
const engine::Json* OfKind(const engine::Json* v, bool list) {
    return v && (list ? v->is_array() : v->is_object()) ? v : nullptr;
}
}  // namespace

// Recorded as listed instead of read, so that unknown keys inside the items can still be reported.
// A missing list gives null without a warning; only a value of another kind is complained about.
const engine::Json* Content::List(const std::string& file, const std::string& path) const {
    listed_.insert(Child(file, path));
    const engine::Json* v = Walk(File(file), path);
    if (v && !v->is_array()) Warn(file, path, "should be a list [...]; it is left out", true);
    return OfKind(v, true);
}

// The same terms as List, for an object: opening a section does not mark its keys as used.
const engine::Json* Content::Section(const std::string& file, const std::string& path) const {
    listed_.insert(Child(file, path));
    const engine::Json* v = Walk(File(file), path);
    if (v && !v->is_object()) Warn(file, path, "should be an object {...}; it is left out", true);
    return OfKind(v, false);
}

// A missing or mistyped list counts as empty, so a loop over its items does nothing.
int Content::ListSize(const std::string& file, const std::string& path) const {
    const engine::Json* v = List(file, path);
    return v ? static_cast<int>(v->size()) : 0;
}

// Read calls this before it looks at the file, so a value is declared even when the file lacks it.
void Content::Declare(const std::string& file, const std::string& path, Declared d) const {
    declared_.emplace(Child(file, path), std::move(d));
}

namespace {
// Whether the path goes through a list item ("models/men/2/skin").
bool InsideList(const engine::Json& root, const std::string& path) {
    // The answer is yes only if some path is left when a list is reached. With "men" a list,
    // "men/2/skin" is inside it but "men" alone is not. Whether item 2 exists is not asked, so a
    // missing item still counts as inside.
    const engine::Json* v = &root;
    size_t start = 0;
    while (v && start < path.size()) {
        if (v->is_array()) return true;
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!v->is_object()) return false;
        auto it = v->find(part);
        v = it == v->end() ? nullptr : &*it;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}
}  // namespace

// The slash in the comparison keeps neighbours apart: hiding "a/key" covers "a/key/x" but not
// "a/keys".
bool Content::Hidden(const std::string& file, const std::string& path) const {
    const std::string key = Child(file, path);
    for (const std::string& h : hidden_)
        if (key == h || key.rfind(h + "/", 0) == 0) return true;
    return false;
}

// Tries sources in turn: the file's value, the caller's default if the path lies in a list, the
// shipped value, the default elsewhere, and finally an empty T reported as a failure. A parser
// returns an empty string on success and otherwise the problem, leaving out untouched.
template <class T>
T Content::Read(const std::string& f, const std::string& p, const std::optional<T>& def, Reader<T> r) const {
    // Has to precede Declare, which is given the default as rendered by show.
    if (Hidden(f, p)) r.show = [](const T&) { return std::string("(hidden)"); };
    Declare(f, p, {r.type, r.range, def ? r.show(*def) : std::string()});
    const Range range = r.range.value_or(kAnyNumber);
    const engine::Json* v = Find(f, p);
    T out{};
    std::string problem = v ? r.parse(*v, range, out) : "is missing";
    if (v && problem.empty()) return out;
    // Inside a list item the shipped item at the same place may be another
    // one (another kind's bot row, another shop item): the builder's default
    // for this very item comes first there.
    const bool item = InsideList(File(f), p) || InsideList(Shipped(f), p);
    // A bad value in the file counts as an error, while an absent one that has a fallback is just
    // a warning.
    const bool refused = v != nullptr;
    if (def && item) {
        Warn(f, p, fmt::format("{}; using the default {}", problem, r.show(*def)), refused);
        return *def;
    }
    // The shipped value passes the same parser and range as the designer's; if it fails there, the
    // default is next.
    if (const engine::Json* s = ShippedValue(f, p); s && r.parse(*s, range, out).empty()) {
        Warn(f, p, fmt::format("{}; using the shipped value {}", problem, r.show(out)), refused);
        return out;
    }
    if (def) {
        Warn(f, p, fmt::format("{}; using the default {}", problem, r.show(*def)), refused);
        return *def;
    }
    Fail(f, p, fmt::format("{}, and the game has no value of its own for it; using {}", problem, r.show(T{})));
    return T{};
}

namespace {
std::string OutsideText(const engine::Json& v, Content::Range r) {
    return fmt::format("is {}, outside {}..{}", v.dump(), r.min, r.max);
}

std::string ParseInt(const engine::Json& v, Content::Range r, int& out) {
    // The JSON library keeps 2.0 as a floating number, so it is refused here although its value is
    // whole.
    if (!v.is_number_integer()) return "should be an integer";
    // Read wide, so that a huge value is refused rather than wrapped.
    const double wide = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>()) : static_cast<double>(v.get<int64_t>());
    // Narrowing the range to what an int holds makes the final cast fit however wide the caller's
    // range is: 3000000000 is above 2147483647 and fails the check.
    r.min = std::max(r.min, static_cast<double>(std::numeric_limits<int>::min()));
    r.max = std::min(r.max, static_cast<double>(std::numeric_limits<int>::max()));
    if (!InRange(wide, r)) return OutsideText(v, r);
    out = static_cast<int>(wide);
    return "";
}

// Whole numbers are welcome too. The range is checked on the double, before precision is lost to
// float.
std::string ParseFloat(const engine::Json& v, Content::Range r, float& out) {
    if (!v.is_number()) return "should be a number";
    if (!InRange(v.get<double>(), r)) return OutsideText(v, r);
    out = v.get<float>();
    return "";
}

std::string ParseBool(const engine::Json& v, Content::Range, bool& out) {
    if (!v.is_boolean()) return "should be true or false";
    out = v.get<bool>();
    return "";
}

// Length is not judged here; StringValue cuts the text afterwards.
std::string ParseString(const engine::Json& v, Content::Range, std::string& out) {
    if (!v.is_string()) return "should be a string";
    out = v.get<std::string>();
    return "";
}

// One range serves both numbers, and out is written only once both have passed.
std::string ParseVec2(const engine::Json& v, Content::Range r, glm::vec2& out) {
    if (!(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()))
        return "should be a pair of numbers [a, b]";
    if (!InRange(v[0].get<double>(), r) || !InRange(v[1].get<double>(), r)) return OutsideText(v, r);
    out = {v[0].get<float>(), v[1].get<float>()};
    return "";
}

std::string ParseSpan(const engine::Json& v, Content::Range r, glm::vec2& out) {
    if (!(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()))
        return "should be a pair [min, max]";
    // Equal ends are allowed: [3, 3] passes and [5, 2] is refused. ParseVec2 then applies the
    // range to both ends.
    if (v[0].get<double>() > v[1].get<double>()) return fmt::format("is {}, its min above its max", v.dump());
    return ParseVec2(v, r, out);
}

std::string ParseVec3(const engine::Json& v, Content::Range r, glm::vec3& out) {
    bool ok = v.is_array() && v.size() == 3;
    // Testing ok first stops the loop before it indexes anything that is not a list of three.
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && InRange(v[i].get<double>(), r);
    if (!ok) return "should be three numbers [x, y, z] within -1000000..1000000";
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return "";
}

std::string ParseColorValue(const engine::Json& v, Content::Range, glm::vec4& out) {
    return Content::ParseColor(v, out) ? "" : "should be a colour (\"#RRGGBB\" or [r, g, b])";
}

// These Show functions put a value into words for the declared default and for the fallback
// messages.
std::string ShowInt(const int& v) { return fmt::to_string(v); }
std::string ShowFloat(const float& v) { return fmt::format("{}", v); }
std::string ShowBool(const bool& v) { return v ? "true" : "false"; }
std::string ShowString(const std::string& v) { return fmt::format("\"{}\"", v); }
std::string ShowVec2(const glm::vec2& v) { return fmt::format("[{}, {}]", v.x, v.y); }
std::string ShowVec3(const glm::vec3& v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }
std::string ShowColor(const glm::vec4& v) { return Content::ColorText(v); }

// The full range is declared as no range at all. Read puts kAnyNumber back when it parses, so the
// limit still holds.
std::optional<Content::Range> Ranged(Content::Range r) { return r.min == Content::kAnyNumber.min && r.max == Content::kAnyNumber.max ? std::nullopt : std::optional(r); }
}  // namespace

// Writes the form ParseColor reads, adding alpha only when it is not full: (1, 0.5, 0, 1) becomes
// "#FF8000", since 127.5 rounds to 128, hex 80.
std::string Content::ColorText(glm::vec4 c) {
    // Without the clamp, a channel above 1 could need more than two hex digits and shift the
    // others.
    auto byte = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    std::string text = fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
    if (byte(c.a) != 255) text += fmt::format("{:02X}", byte(c.a));
    return text;
}

// Each typed getter just hands Read a type name, a range, a parser and a way to show the value.
int Content::IntValue(const std::string& f, const std::string& p, std::optional<int> def, Range r) const {
    return Read<int>(f, p, def, {"integer", Ranged(r), ParseInt, ShowInt});
}

float Content::FloatValue(const std::string& f, const std::string& p, std::optional<float> def, Range r) const {
    return Read<float>(f, p, def, {"number", Ranged(r), ParseFloat, ShowFloat});
}

bool Content::BoolValue(const std::string& f, const std::string& p, std::optional<bool> def) const {
    return Read<bool>(f, p, def, {"true/false", std::nullopt, ParseBool, ShowBool});
}

std::string Content::StringValue(const std::string& f, const std::string& p, std::optional<std::string> def) const {
    std::string text = Read<std::string>(f, p, def, {"text", std::nullopt, ParseString, ShowString});
    // Cutting after Read covers shipped and default texts as well. If Read already warned about
    // this path, the cut happens silently, as Warn speaks once per path.
    std::string cut = engine::CutText(text, kLongestText);
    if (cut.size() < text.size()) Warn(f, p, fmt::format("is longer than {} characters; cut there", kLongestText));
    return cut;
}

glm::vec2 Content::Vec2Value(const std::string& f, const std::string& p, std::optional<glm::vec2> def, Range r) const {
    return Read<glm::vec2>(f, p, def, {"[a, b]", Ranged(r), ParseVec2, ShowVec2});
}

// Differs from Vec2Value in its parser, which also insists that the first number is not above the
// second.
glm::vec2 Content::SpanValue(const std::string& f, const std::string& p, std::optional<glm::vec2> def, Range r) const {
    return Read<glm::vec2>(f, p, def, {"[min, max]", Ranged(r), ParseSpan, ShowVec2});
}

glm::vec3 Content::Vec3Value(const std::string& f, const std::string& p, std::optional<glm::vec3> def) const {
    return Read<glm::vec3>(f, p, def, {"[x, y, z]", std::nullopt, ParseVec3, ShowVec3});
}

bool Content::ParseColor(const engine::Json& v, glm::vec4& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Checking the digits first matters because stoi throws on text without a number and
        // accepts signs and leading spaces.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& c : v)
            if (!c.is_number()) return false;
        // List channels are taken as written, without the division by 255 that the hex form gets;
        // a missing alpha means opaque.
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

glm::vec4 Content::ColorValue(const std::string& f, const std::string& p, std::optional<glm::vec4> def) const {
    return Read<glm::vec4>(f, p, def, {"colour", std::nullopt, ParseColorValue, ShowColor});
}

// Goes down the tree and reports the highest value of which nothing was used, so an unused section
// gives one message instead of one per key. It bypasses Warn and would repeat itself if called
// twice, which is why the capture scene reports once per content.
void Content::ReportUnused(const std::string& file, const std::string& path, const engine::Json& v) const {
    const std::string full = Child(file, path);
    if (read_.contains(full)) return;  // read whole, with everything under it
    // A list or section read item by item: its plain items count as read
    // with it, the keys of its objects one by one.
    const bool listed = listed_.contains(full);
    // Something under this value was read: look at its children.
    auto under = read_.lower_bound(full + "/");
    // The set is sorted, so the first entry not below "hud/" tells whether anything under "hud"
    // was read: "hud/title" starts with that prefix, while a later name such as "shop" does not.
    const bool partly = listed || (under != read_.end() && under->rfind(full + "/", 0) == 0);
    if (!partly || !(v.is_object() || v.is_array())) {
        problems_.push_back({false, fmt::format("content {}.json: key '{}' is not used by the game", file, path)});
        engine::Log::Warning(problems_.back().text);
        return;
    }
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) ReportUnused(file, Child(path, it.key()), it.value());
    else
        for (size_t i = 0; i < v.size(); ++i)
            if (!listed || v[i].is_object() || v[i].is_array()) ReportUnused(file, Child(path, std::to_string(i)), v[i]);
}

// An empty only set means all files, and except wins when a file is named in both.
void Content::ReportUnusedKeys(const std::set<std::string>& only, const std::set<std::string>& except) const {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        if ((!only.empty() && !only.count(it.key())) || except.count(it.key())) continue;
        for (auto kv = it->begin(); kv != it->end(); ++kv) ReportUnused(it.key(), kv.key(), kv.value());
    }
}
