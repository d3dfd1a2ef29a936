#pragma once
// Designer content: the JSON files of the content folder, read once per run
// and shared by every scene build. Every value falls back to the shipped one
// (the same file as it ships, built into the game: assembly/shipped_content.h):
// a missing or malformed file is replaced by its shipped copy, and a value
// that is missing, of the wrong type or outside its range is reported with
// the value used instead (the shipped one, else the code's default, else the
// type's zero, which is an error). Readers name the file and the key path, so
// a message says exactly which value was wrong; ReportUnusedKeys names every
// key nothing read.
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

    // Value at a "/"-separated path inside a file. When it is missing, has the
    // wrong type or is outside its range, a warning names the file, the key
    // and the value used instead: the shipped file's at the same path when
    // that one is valid, else `def`.
    int Int(const std::string& file, const std::string& path, int def, Range range = kAnyNumber) const {
        return IntValue(file, path, def, range);
    }
    float Float(const std::string& file, const std::string& path, float def, Range range = kAnyNumber) const {
        return FloatValue(file, path, def, range);
    }
    bool Bool(const std::string& file, const std::string& path, bool def) const { return BoolValue(file, path, def); }
    std::string String(const std::string& file, const std::string& path, const std::string& def) const {
        return StringValue(file, path, def);
    }
    glm::vec2 Vec2(const std::string& file, const std::string& path, glm::vec2 def, Range range = kAnyNumber) const {
        return Vec2Value(file, path, def, range);
    }
    // A [min, max] pair: refused when min lies above max.
    glm::vec2 Span(const std::string& file, const std::string& path, glm::vec2 def, Range range = kAnyNumber) const {
        return SpanValue(file, path, def, range);
    }
    glm::vec2 Span(const std::string& file, const std::string& path, Range range) const {
        return SpanValue(file, path, std::nullopt, range);
    }
    glm::vec3 Vec3(const std::string& file, const std::string& path, glm::vec3 def) const {
        return Vec3Value(file, path, def);
    }
    // Colours as "#RRGGBB" / "#RRGGBBAA" strings or [r, g, b(, a)] arrays in 0..1.
    glm::vec4 Color(const std::string& file, const std::string& path, glm::vec4 def) const {
        return ColorValue(file, path, def);
    }
    // The same without a default in code, for values whose one home is the
    // content file: a missing or wrong value takes the shipped one; when
    // nothing ships it either, an error is logged and the type's zero (0,
    // false, "", zero vector, transparent black) is used.
    int Int(const std::string& file, const std::string& path, Range range = kAnyNumber) const {
        return IntValue(file, path, std::nullopt, range);
    }
    float Float(const std::string& file, const std::string& path, Range range = kAnyNumber) const {
        return FloatValue(file, path, std::nullopt, range);
    }
    bool Bool(const std::string& file, const std::string& path) const { return BoolValue(file, path, std::nullopt); }
    std::string String(const std::string& file, const std::string& path) const {
        return StringValue(file, path, std::nullopt);
    }
    // (A Vec2 with a range alone has its own name: a braced default like
    // {0.0f, 1.0f} would read as either.)
    glm::vec2 Vec2(const std::string& file, const std::string& path) const {
        return Vec2Value(file, path, std::nullopt, kAnyNumber);
    }
    glm::vec2 Vec2In(const std::string& file, const std::string& path, Range range) const {
        return Vec2Value(file, path, std::nullopt, range);
    }
    glm::vec3 Vec3(const std::string& file, const std::string& path) const {
        return Vec3Value(file, path, std::nullopt);
    }
    glm::vec4 Color(const std::string& file, const std::string& path) const {
        return ColorValue(file, path, std::nullopt);
    }
    // Values that must never be shown (an account key, a secret): messages
    // and `content check --list` print "(hidden)" for the value at `path`
    // and everything under it. Called before they are read.
    void Hide(const std::string& file, const std::string& path) const { hidden_.insert(file + "/" + path); }
    bool Hidden(const std::string& file, const std::string& path) const;
    // The value (which counts as read, with everything under it), or null.
    const engine::Json* Find(const std::string& file, const std::string& path) const;
    // The list (JSON array) or section (object) at `path`, or null when it is
    // missing (reported when it has another type). Reading it marks only the
    // list itself, so its items' keys are read one by one and unknown ones
    // are reported.
    const engine::Json* List(const std::string& file, const std::string& path) const;
    const engine::Json* Section(const std::string& file, const std::string& path) const;
    // Items of the list at `path` (0 when it is missing or not a list).
    int ListSize(const std::string& file, const std::string& path) const;

    // The shipped copy of a file (an empty object for a file nothing ships)
    // and the value at a path inside it.
    static const engine::Json& Shipped(const std::string& stem);
    static const engine::Json* ShippedValue(const std::string& file, const std::string& path);
    // The value at a "/"-separated path under `root` (array items by index).
    static const engine::Json* Walk(const engine::Json& root, const std::string& path);

    // Every problem told so far (file-level ones at load, value ones as the
    // scene reads them, unused keys), one line each, as logged. Errors are
    // what the designer wrote and the game could not take: a file replaced, a
    // value refused (wrong type, outside its range), a value with no
    // fallback; warnings what it took another way (a missing or unused key).
    struct Problem {
        bool error;
        std::string text;
    };
    const std::vector<Problem>& problems() const { return problems_; }
    int errorCount() const { return errors_; }
    // One line for the console: "content: 3 problems (1 error), see game.log";
    // empty when there are none.
    std::string Summary() const;

    // What the readers were asked, by "file/path": the type, the range and the
    // code's default; the designer's inspector (`content check --list`).
    struct Declared {
        std::string type;
        std::optional<Range> range;
        std::string codeDefault;  // empty: none
    };
    const std::map<std::string, Declared>& declared() const { return declared_; }

    // Warns, naming the file and the key, about every key of every file that
    // no lookup has read so far (a misspelt or retired key). A scene that
    // reads only some files names them (`only`), or those it leaves to the
    // other scene (`except`).
    void ReportUnusedKeys() const { ReportUnusedKeys({}, {}); }
    void ReportUnusedKeys(const std::set<std::string>& only, const std::set<std::string>& except) const;
    // Counts as read what `older` read: on a reload, the run's services keep
    // the values they took from the first load, and their keys are in use.
    void KeepReadKeys(const Content& older) { read_.insert(older.read_.begin(), older.read_.end()); }

    static bool ParseColor(const engine::Json& v, glm::vec4& out);
    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    static std::string ColorText(glm::vec4 c);

private:
    // How one type is read: `parse` says what is wrong with a value (empty
    // when it is good), `show` prints a value in messages.
    template <class T>
    struct Reader {
        const char* type;
        std::optional<Range> range;
        std::string (*parse)(const engine::Json& v, Range r, T& out);
        std::string (*show)(const T& v);
    };
    int IntValue(const std::string& f, const std::string& p, std::optional<int> def, Range r) const;
    float FloatValue(const std::string& f, const std::string& p, std::optional<float> def, Range r) const;
    bool BoolValue(const std::string& f, const std::string& p, std::optional<bool> def) const;
    std::string StringValue(const std::string& f, const std::string& p, std::optional<std::string> def) const;
    glm::vec2 Vec2Value(const std::string& f, const std::string& p, std::optional<glm::vec2> def, Range r) const;
    glm::vec2 SpanValue(const std::string& f, const std::string& p, std::optional<glm::vec2> def, Range r) const;
    glm::vec3 Vec3Value(const std::string& f, const std::string& p, std::optional<glm::vec3> def) const;
    glm::vec4 ColorValue(const std::string& f, const std::string& p, std::optional<glm::vec4> def) const;
    template <class T>
    T Read(const std::string& file, const std::string& path, const std::optional<T>& def, Reader<T> r) const;
    void Declare(const std::string& file, const std::string& path, Declared d) const;
    void Warn(const std::string& file, const std::string& path, const std::string& problem, bool refused = false) const;
    void Fail(const std::string& file, const std::string& path, const std::string& problem) const;
    void FileError(const std::string& message);
    void ReportUnused(const std::string& file, const std::string& path, const engine::Json& v) const;

    std::filesystem::path dir_;
    engine::Json files_ = engine::Json::object();
    mutable std::set<std::string> read_;    // "file/path" of every value looked up
    mutable std::set<std::string> listed_;  // "file/path" of lists and sections whose items are read one by one
    mutable std::set<std::string> warned_;  // "file/path" of every value reported
    mutable std::vector<Problem> problems_;
    mutable int errors_ = 0;
    mutable std::map<std::string, Declared> declared_;
    mutable std::set<std::string> hidden_;  // "file/path" whose values are never printed
};
