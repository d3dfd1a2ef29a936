/*
 * Builds the game scene and then the capture scene from a content folder in a headless runtime,
 * and gathers what goes wrong into one list of errors and warnings. The content's own problems
 * come first, then matching log lines, then texts too big for their box; missing keys and damaged
 * pictures are added once the runtime is gone. Values already named by a finding are collected
 * before the missing-key pass, so that it does not report them again. The list is then printed
 * with its counts, after which the error count decides the exit code.
 */
#include "app/content_command.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include <unistd.h>

#include <fmt/format.h>

#include "app/runtime.h"
#include "assembly/capture_scene.h"
#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/game_identity.h"
#include "assembly/game_scene.h"
#include "assembly/shipped_content.h"
#include "match/bank_check.h"
#include "platform/desktop/text_cache.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/log_capture.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

// A single finding with error set makes the whole check return 1; warnings alone leave it at 0.
struct Finding {
    bool error;
    std::string text;
};

// What the builders log about the content (their lines name a content file,
// a picture or the question list); the game's other traces are left out.
bool AboutContent(const std::string& text) {
    // Searching backwards from position 0 can match only at the very start, so this is a
    // case-sensitive prefix test. A log line whose opening words are changed drops out of the
    // report unless this list changes with it.
    for (const char* start : {"content", "League reward", "No questions", "names list", "The globe's land mask",
                              "Couldn't find Sprite", "Question bank:", "ERROR : already contain the Key"})
        if (text.rfind(start, 0) == 0) return true;
    return false;
}

// A text of the built HUD that no longer fits its box even drawn at the
// smallest size it may shrink to: rendered wrapped at the box's width as the
// window does, at the reference size (one canvas unit, one pixel).
void CheckTextsFit(engine::Engine& e, std::vector<Finding>& out) {
    engine::desktop::TextCache texts;
    // Holds whole messages, so several objects with the same name, text and box give one warning,
    // while the same text in a box of another size is told separately.
    std::set<std::string> told;
    for (auto* t : e.FindObjectsOfType<engine::Text>(true)) {
        auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
        if (!rect || t->text.empty() || t->fontSize <= 0.0f) continue;
        const glm::vec2 box = rect->sizeDelta;
        // A width such as 0.3 would round to a wrap width of 0, the value the one-line sample
        // below passes for no wrapping.
        if (box.x < 1.0f || box.y < 1.0f) continue;
        const int size = static_cast<int>(std::lround(t->SmallestFontSize()));
        const auto* drawn = texts.Get(t->text, size, t->bold, static_cast<int>(std::lround(box.x)), t->alignment);
        if (!drawn) continue;
        // Copied out before the cache is asked for the sample line, so nothing is read through the
        // first pointer after that second call.
        const int width = drawn->width, height = drawn->height;
        // One line may pass its box by the font's own spacing; a wrapped
        // text taller than its box overlaps what lies around it.
        const auto* line = texts.Get("Ag", size, t->bold, 0, t->alignment);
        const bool wrapped = line && height > line->height + 1;
        if (width <= box.x + 1.0f && (height <= box.y * 1.1f + 1.0f || !wrapped)) continue;
        std::string text = fmt::format("text \"{}\" ({}) needs {} x {} at its smallest size {} but its box is {} x {}",
                                       t->text, t->gameObject().name, width, height, size, box.x, box.y);
        if (told.insert(text).second) out.push_back({false, std::move(text)});
    }
}

// Every picture of the content folder decodes.
void CheckPictures(const fs::path& dir, std::vector<Finding>& out) {
    std::error_code ec;
    std::vector<fs::path> files;
    // A missing resources folder sets ec and the loop body never runs, so it gives no finding. An
    // error during the walk ends it, and the pictures found until then are still checked.
    for (auto it = fs::recursive_directory_iterator(dir / "resources", ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->path().extension() == ".png") files.push_back(it->path());
    // Directory order is unspecified; sorting makes two runs over the same folder report in the
    // same order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string why = bank_check::PngProblem(bytes.str());
        if (!why.empty())
            out.push_back({true, fmt::format("picture {} is damaged: {}", fs::relative(file, dir).string(), why)});
    }
}

// The root has an empty path, so its keys get no leading slash: "" and "title" give "title", then
// "title" and "logo" give "title/logo".
std::string Child(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }

// Keys the shipped file has and the designer's lacks (inside objects; list
// items may differ in number and in their optional keys).
void MissingKeys(const std::string& file, const std::string& path, const engine::Json& shipped, const engine::Json& mine,
                 const std::set<std::string>& told, std::vector<Finding>& out) {
    // Ends the recursion at plain values and lists, and also where the two files disagree on the
    // type, since there are no keys to compare there.
    if (!shipped.is_object() || !mine.is_object()) return;
    for (auto it = shipped.begin(); it != shipped.end(); ++it) {
        const std::string key = Child(path, it.key());
        auto there = mine.find(it.key());
        if (there == mine.end()) {
            if (!told.count(file + "/" + key))
                out.push_back({false, fmt::format("content {}.json: '{}' is missing; the shipped value is used", file, key)});
            // A missing object is reported once by its own key; the keys inside it are not listed
            // one by one.
            continue;
        }
        MissingKeys(file, key, it.value(), *there, told, out);
    }
}

// "file/path" of the values a problem line names ("content match.json: 'x' ...").
std::set<std::string> NamedValues(const std::vector<Finding>& findings) {
    std::set<std::string> named;
    for (const auto& f : findings) {
        const auto dot = f.text.find(".json: '");
        if (f.text.rfind("content ", 0) != 0 || dot == std::string::npos) continue;
        // Both offsets are 8 because "content " and ".json: '" are each 8 characters long. In
        // "content hud.json: 'title/logo' ..." dot is 11, so the file is "hud", the path runs up
        // to the closing quote, and "hud/title/logo" is stored.
        const auto end = f.text.find('\'', dot + 8);
        if (end != std::string::npos) named.insert(f.text.substr(8, dot - 8) + "/" + f.text.substr(dot + 8, end - dot - 8));
    }
    return named;
}

// PrintList compares the result with "(missing)", so that wording must stay the same in both
// places. A colour that does not parse is shown as its raw JSON, and long values are cut to 45
// characters plus three dots.
std::string Shown(const engine::Json* v, const std::string& type) {
    if (!v) return "(missing)";
    glm::vec4 c;
    if (type == "colour" && Content::ParseColor(*v, c)) return Content::ColorText(c);
    std::string text = v->dump();
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

std::string RangeText(const std::optional<Content::Range>& r) {
    return r ? fmt::format("{}..{}", r->min, r->max) : "-";
}

// Every leaf key of a file (lists of plain values count as one value).
void Leaves(const std::string& path, const engine::Json& v, std::vector<std::string>& out) {
    // An empty list counts as plain and gives one leaf, while an empty object gives none. [1, 2]
    // under "a" is the leaf "a"; [{"b": 1}] under "a" becomes "a/0/b".
    const bool plainList = v.is_array() && std::none_of(v.begin(), v.end(), [](const engine::Json& x) {
                               return x.is_object() || x.is_array();
                           });
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) Leaves(Child(path, it.key()), it.value(), out);
    } else if (v.is_array() && !plainList) {
        for (size_t i = 0; i < v.size(); ++i) Leaves(Child(path, std::to_string(i)), v[i], out);
    } else {
        out.push_back(path);
    }
}

void PrintList(const Content& c, std::ostream& out) {
    out << fmt::format("{:<48} {:<10} {:<14} {:<22} {}\n", "key", "type", "range", "shipped value", "file's value");
    // The set merges declared keys, shipped keys and the folder's own keys, so each is printed
    // once, in sorted order, even when only one source knows it.
    std::set<std::string> keys;
    for (const auto& [key, d] : c.declared()) keys.insert(key);
    std::vector<std::string> leaves;
    for (const ShippedFile& f : ShippedContentFiles()) {
        Leaves(std::string(f.stem), Content::Shipped(std::string(f.stem)), leaves);
        Leaves(std::string(f.stem), c.File(std::string(f.stem)), leaves);
    }
    keys.insert(leaves.begin(), leaves.end());
    for (const auto& key : keys) {
        const auto slash = key.find('/');
        // A file whose root is not an object yields its bare stem as a leaf, which has no path to
        // look up.
        if (slash == std::string::npos) continue;
        const std::string file = key.substr(0, slash), path = key.substr(slash + 1);
        auto d = c.declared().find(key);
        const std::string type = d != c.declared().end() ? d->second.type : "-";
        std::string def = Shown(Content::ShippedValue(file, path), type);
        // A key absent from the shipped file falls back to the default declared by the code, and
        // to a dash when there is none.
        if (def == "(missing)") def = d != c.declared().end() && !d->second.codeDefault.empty() ? d->second.codeDefault : "-";
        std::string value = Shown(Content::Walk(c.File(file), path), type);
        if (c.Hidden(file, path)) def = value = "(hidden)";  // an account key is never printed
        out << fmt::format("{:<48} {:<10} {:<14} {:<22} {}\n", key, type,
                           RangeText(d != c.declared().end() ? d->second.range : std::nullopt), def, value);
    }
}

}  // namespace

int RunContentCheck(const fs::path& contentDir, bool list, std::ostream& out) {
    // The game's traces go to the scratch save's log; the findings come here.
    engine::Log::SetStderr(false);
    // The process id keeps checks running at the same time apart; the removal that follows clears
    // what an earlier process with the same id may have left.
    const fs::path scratch = fs::temp_directory_path() / fmt::format("quizstudio-content-check-{}", ::getpid());
    fs::remove_all(scratch);
    std::vector<Finding> findings;
    // Declared outside the block because the content is still read for missing keys and the list
    // after the runtime has been destroyed.
    std::shared_ptr<const Content> content;
    {
        // Must exist before the runtime, so that lines logged while the runtime is being
        // constructed are caught too.
        engine::LogCapture log;
        AppOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = scratch.string();
        o.contentDir = contentDir.string();
        Runtime runtime(o);
        engine::Engine& e = runtime.engine();
        e.SetSceneDefinition(GameScene(runtime.content()));
        e.LoadScene();
        e.Step(Runtime::kFrameTime);
        // Has to run before the capture scene replaces this one; the texts of the capture scene
        // are not measured.
        CheckTextsFit(e, findings);
        // Capture mode reads capture.json.
        e.SetSceneDefinition(CaptureScene(runtime.content()));
        e.LoadScene();
        e.Step(Runtime::kFrameTime);
        content = runtime.content()->current();
        // Starts with the content's own problems, so a problem that was also logged is listed
        // once, as is a line logged by both scene builds.
        std::set<std::string> seen;
        for (const auto& p : content->problems()) seen.insert(p.text);
        std::vector<Finding> logged;
        for (const auto& line : log.lines())
            if (line.level >= engine::LogLevel::Warning && AboutContent(line.text) && seen.insert(line.text).second)
                logged.push_back({line.level >= engine::LogLevel::Error, line.text});
        std::vector<Finding> all;
        for (const auto& p : content->problems()) all.push_back({p.error, p.text});
        all.insert(all.end(), logged.begin(), logged.end());
        all.insert(all.end(), findings.begin(), findings.end());
        findings = std::move(all);
    }
    // Done after the block closes, when the runtime that uses the folder is already destroyed.
    fs::remove_all(scratch);
    const auto told = NamedValues(findings);
    for (const ShippedFile& f : ShippedContentFiles())
        MissingKeys(std::string(f.stem), "", Content::Shipped(std::string(f.stem)), content->File(std::string(f.stem)),
                    told, findings);
    CheckPictures(contentDir, findings);

    int errors = 0;
    for (const auto& f : findings) {
        out << (f.error ? "ERROR: " : "WARNING: ") << f.text << "\n";
        errors += f.error ? 1 : 0;
    }
    if (list) PrintList(*content, out);
    // errors counts a part of findings, so the unsigned subtraction cannot wrap: 3 findings with 1
    // error print "1 error, 2 warnings".
    out << fmt::format("{}: {} error{}, {} warning{}\n", contentDir.string(), errors, errors == 1 ? "" : "s",
                       findings.size() - errors, findings.size() - errors == 1 ? "" : "s");
    return errors > 0 ? 1 : 0;
}
