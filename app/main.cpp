// quizstudio: the game's entry point and designer commands.
#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#include <optional>

#include "app/app_options.h"
#include "app/autoplay_run.h"
#include "app/bank_command.h"
#include "app/content_command.h"
#include "assembly/capture_scene.h"
#include "app/desktop_main.h"
#include "assembly/game_scene.h"
#include "assembly/game_identity.h"
#include "assembly/question_preview.h"
#include "app/prefs_command.h"
#include "app/runtime.h"
#include "platform/desktop/input_script.h"
#include "platform/log.h"

namespace {
// Each option is bound to a field of `o` by reference, so CLI11 writes the value there during the
// parse and `o` must outlive it. A subcommand does not take its parent's options after its own
// name, which is why the subcommands in main register some of these again on the same fields. The
// league chrono accepts 1 to 2592000 seconds.
void AddCommonOptions(CLI::App& app, AppOptions& o) {
    app.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/quizstudio)");
    app.add_option("--content", o.contentDir, "Folder of the designer content");
    app.add_option("--seed", o.seed, "Seed of the shared random generator (default: from the clock)");
    app.add_flag("--verbose", o.verbose, "Show every log line on the console (default: warnings and errors)");
    app.add_option("--league-seconds", o.leagueSeconds, "Length of the league chrono in seconds (tests, demos)")
        ->check(CLI::Range(1, 30 * 86400));
}

// The exit status of a run refused because another copy holds the save.
constexpr int kSaveInUse = 3;

// A headless run plays its input script on the simulated clock. The staged
// match of capture mode waits for the operator's keys, so headless it needs
// a script; without one it is refused rather than left waiting unseen.
int RunHeadlessGame(Runtime& runtime, const AppOptions& o) {
    // Kept for the whole run, because its problems are read once the loop has ended. When no
    // script was named it stays empty and RunHeadless gets a null pointer, so it only steps the
    // engine.
    std::optional<engine::desktop::ScriptPlayer> player;
    if (!o.inputScript.empty()) {
        auto script = engine::desktop::LoadInputScript(o.inputScript);
        if (!script.ok()) {
            std::cerr << "quizstudio: " << o.inputScript << ": " << script.error << "\n";
            return 2;
        }
        player.emplace(std::move(script));
    }
    // A frame count wins over a length in seconds. Seconds become frames at 60 a second, rounded
    // to the nearest: 2.5 gives 150, and 1.01 gives 60.6 and so 61. If both are negative the count
    // stays negative, and RunHeadless goes on until the scene asks to quit.
    long frames = o.frames;
    if (frames < 0 && o.seconds >= 0) frames = static_cast<long>(o.seconds * 60.0 + 0.5);
    runtime.RunHeadless(frames, player ? &*player : nullptr);
    if (!player) return 0;
    for (const std::string& p : player->problems()) std::cerr << "quizstudio: " << p << "\n";
    // A script cut short is only mentioned on the console. The exit status comes from the script's
    // problems alone: 1 with at least one, 0 with none, while 2 above means the script could not
    // be loaded.
    if (!player->finished())
        std::cerr << "quizstudio: the run ended before the input script did (--seconds or --frames)\n";
    return player->problems().empty() ? 0 : 1;
}

// The save is locked before anything opens it. `lock` is declared ahead of `runtime`, so it is
// destroyed after it: the Runtime destructor closes the preferences and the log file while the
// save is still held. Keep that order.
int RunGame(const AppOptions& o) {
    std::ostringstream refused;
    const auto lock = Runtime::LockSave(Runtime::DataDir(o), refused);
    // LockSave returns null only when another copy holds the save. A folder that cannot be locked
    // at all still yields an object, so the game goes on in that case.
    if (!lock) {
        std::cerr << refused.str();
        // Started from the desktop, the player sees no terminal.
        if (!o.headless && !o.autoplay && o.screenshot.empty() && o.inputScript.empty())
            ShowStartupProblem("The saved game is in use by another running copy of Quiz Studio. Close it first.");
        return kSaveInUse;
    }
    // Leaves before a Runtime is made here, with the lock held until the call returns. The parser
    // refuses --autoplay together with --capture or --question, so the lines below need not
    // consider it.
    if (o.autoplay) return RunAutoplay(o, std::cout);
    // Tested before the Runtime is built, so a refused run opens neither the preference store nor
    // the log file.
    if (o.headless && o.capture && o.inputScript.empty()) {
        std::cerr << "quizstudio: --headless --capture needs --input-script FILE: the staged match waits for the "
                     "operator's keys (A, Z, E, R)\n";
        return 2;
    }
    Runtime runtime(o);
    // The definition must be set before LoadScene uses it. Both scenes get the content object that
    // the Runtime installed its services from. The summary is printed after the load so that it
    // includes the problems found while loading.
    runtime.engine().SetSceneDefinition(o.capture ? CaptureScene(runtime.content()) : GameScene(runtime.content()));
    runtime.engine().LoadScene();
    runtime.PrintContentSummary(std::cerr);
    // Question numbers start at 1 on the command line and at 0 in the record, so --question 3
    // opens record 2. The option accepts positive numbers only; a negative value here means that
    // none was asked for. The object is created after LoadScene, in the scene already loaded.
    if (o.question >= 0)
        runtime.engine().CreateObject("QuestionPreview").AddComponent<QuestionPreview>().record = o.question - 1;
    if (!o.headless) return RunDesktop(runtime, o);
    return RunHeadlessGame(runtime, o);
}
}  // namespace

// Declares the whole command line first, parses it once, then hands over to the subcommand that
// was given. Every option writes into `o` or into a local of this function, so these must stay in
// scope across the parse.
int main(int argc, char** argv) {
    CLI::App app{"Quiz Studio: a TV-studio trivia game"};
    // No subcommand at all is valid and means playing the game; two at once are an error.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("quizstudio ") + game::kVersion, "Print the version and quit");
    AppOptions o;
    AddCommonOptions(app, o);
    app.add_flag("--headless", o.headless, "Run without a window on a simulated clock");
    auto* headless = app.get_option("--headless");
    app.add_flag("--developer", o.developer, "Turn on the developer shortcut keys");
    app.add_flag("--capture", o.capture, "Play the capture scene: a staged match for recording (operator keys A, Z, E, R)");
    // An exclusion in CLI11 works both ways, so stating it here also covers --headless given after
    // --record. --record-fps without --record is refused by the parser.
    auto* record = app.add_option("--record", o.recordDir, "Window: write every picture of the run into DIR as numbered PNGs")
                       ->excludes(headless);
    app.add_option("--record-fps", o.recordFps, "Recording: pictures per second of game time (default 60)")
        ->needs(record)
        ->check(CLI::Range(1, 240));
    auto* secs = app.add_option("--seconds", o.seconds, "Seconds to run, then quit (headless: simulated)");
    // With only one of the two lengths allowed, a run never has to choose between them.
    app.add_option("--frames", o.frames, "Frames to run, then quit")->excludes(secs);
    app.add_option("--input-script", o.inputScript, "Replay the timed input events of FILE (headless: on the simulated clock)")
        ->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Window: write a PNG of the window to FILE, then quit");
    app.add_option("--at", o.screenshotAt, "Window: seconds of the run at which to take the screenshot (default 0)")
        ->needs(shot);
    // The pointers are kept to ask after the parse whether the option was typed.
    auto* width = app.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    auto* height = app.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    // An option excluded by name must already be registered, or CLI11 throws while the command
    // line is being declared. So --capture has to come before this one, and this one before
    // --question.
    app.add_flag("--autoplay", o.autoplay, "Headless: play whole matches through the player's inputs")
        ->excludes("--capture");
    app.add_option("--question", o.question, "Start a match at once, opening with question N (line N of questions.csv)")
        ->check(CLI::PositiveNumber)
        ->excludes("--autoplay");
    app.add_option("--matches", o.matches, "Autoplay: matches to play")->check(CLI::PositiveNumber);
    app.add_option("--player-accuracy", o.playerAccuracy, "Autoplay: percent of right answers")
        ->check(CLI::Range(0, 100));
    app.add_option("--report", o.report, "Autoplay: write a JSON report to this file");
    app.add_option("--shop", o.shopPercent, "Autoplay: percent chance, after a match, of buying an affordable unlock")
        ->check(CLI::Range(0, 100));
    app.add_option("--watch-videos", o.watchVideos, "Autoplay: percent of video offers taken (default 0)")
        ->check(CLI::Range(0, 100));
    app.add_option("--tap-bubbles", o.tapBubbles, "Autoplay: percent of reward bubbles tapped (default 0)")
        ->check(CLI::Range(0, 100));
    // The Runtime passes this word on to the services as text, so a misspelt one is stopped here,
    // at the parse.
    app.add_option("--ads", o.ads, "Rewarded videos: fill | no-fill | fail-load | fail-display | slow")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-load", "fail-display", "slow"}));
    app.add_option("--consent", o.consent, "Whether privacy-consent rules apply: applies | does-not-apply | undetermined")
        ->check(CLI::IsMember({"applies", "does-not-apply", "undetermined"}));
    app.add_option("--consent-answer", o.consentAnswer, "Autoplay: the answer to the privacy question: accept | refuse")
        ->check(CLI::IsMember({"accept", "refuse"}));

    // The action and its arguments are taken as free text. RunPrefsCommand checks the name and the
    // number of arguments, which differs between actions.
    auto* prefs = app.add_subcommand("prefs", "Read and edit the saved preferences");
    std::string action;
    std::vector<std::string> prefArgs;
    bool forceString = false;
    prefs->add_option("action", action, "list | get KEY | set KEY VALUE | delete KEY | reset | check")->required();
    prefs->add_option("args", prefArgs);
    prefs->add_flag("--string", forceString, "set: store the value as a string even if it is a number");
    prefs->add_option("--data-dir", o.dataDir, "Folder of the saved game");

    auto* bank = app.add_subcommand("bank", "Designer tools for the question source");
    bank->require_subcommand(1);
    // Shared by `check` and `convert`: exactly one of them must be given, so they cannot overwrite
    // each other's value.
    std::string source, output;
    auto* check = bank->add_subcommand("check", "Report every problem of a question source, with line numbers");
    check->add_option("file", source, "The question source (CSV)")->required();
    check->add_option("--content", o.contentDir, "Content folder (for the pictures)");
    auto* convert = bank->add_subcommand("convert", "Convert the source into the stored list the game loads");
    convert->add_option("--source", source, "The question source (default: CONTENT/questions.csv)");
    convert->add_option("--out", output, "The stored list (default: CONTENT/question_bank.json)");
    convert->add_option("--content", o.contentDir, "Content folder");

    auto* contentCmd = app.add_subcommand("content", "Designer tools for the content files");
    contentCmd->require_subcommand(1);
    auto* contentCheck = contentCmd->add_subcommand("check", "Report every problem of every content file");
    contentCheck->add_option("--content", o.contentDir, "Content folder");
    bool listKeys = false;
    contentCheck->add_flag("--list", listKeys, "Also list every key: type, range, shipped value and the file's value");

    // These options write to the same fields as the game's own autoplay options, but a check
    // belongs to the option it is attached to. A changed range or word list must therefore be
    // changed in both places.
    auto* simulate = app.add_subcommand("simulate", "Play autoplay matches and print win rates by kind of match");
    simulate->add_option("--matches", o.matches, "Matches to play")->check(CLI::PositiveNumber);
    simulate->add_option("--player-accuracy", o.playerAccuracy, "Percent of right answers")->check(CLI::Range(0, 100));
    simulate->add_option("--shop", o.shopPercent, "Percent chance, after a match, of buying an affordable unlock")
        ->check(CLI::Range(0, 100));
    simulate->add_option("--seed", o.seed, "Seed");
    simulate->add_option("--data-dir", o.dataDir, "Saved game to start from (default: a fresh scratch folder)");
    simulate->add_option("--content", o.contentDir, "Content folder");
    simulate->add_option("--watch-videos", o.watchVideos, "Percent of video offers taken")->check(CLI::Range(0, 100));
    simulate->add_option("--tap-bubbles", o.tapBubbles, "Percent of bubbles tapped")->check(CLI::Range(0, 100));
    simulate->add_option("--ads", o.ads, "fill | no-fill | fail-load | fail-display | slow")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-load", "fail-display", "slow"}));
    simulate->add_option("--consent", o.consent, "applies | does-not-apply | undetermined")
        ->check(CLI::IsMember({"applies", "does-not-apply", "undetermined"}));
    simulate->add_option("--consent-answer", o.consentAnswer, "The answer to the privacy question: accept | refuse")
        ->check(CLI::IsMember({"accept", "refuse"}));
    // The word is replaced by its number before it is stored, so `league` puts 2 in the field. The
    // transformer also accepts the numbers themselves and refuses anything else.
    simulate->add_option("--kind", o.kind, "Play matches of one kind only: onboarding | normal | league")
        ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"onboarding", 0}, {"normal", 1}, {"league", 2}}));

    for (CLI::App* sub : {prefs, check, convert, simulate})
        sub->add_flag("--verbose", o.verbose, "Show every log line on the console");
    // The macro returns from main on a parse error, and also after --help or --version, so the
    // code below sees only accepted arguments.
    CLI11_PARSE(app, argc, argv);
    if (o.verbose) engine::Log::SetStderrLevel(engine::LogLevel::Debug);
    // Counts whether a size was typed, which the values alone cannot tell when they equal the
    // defaults. One of the two is enough.
    o.sizeGiven = width->count() > 0 || height->count() > 0;
    // Answered before the content folder is looked up, since preferences need none.
    if (prefs->parsed())
        return RunPrefsCommand(Runtime::DataDir(o), action, prefArgs, forceString, std::cout, std::cerr);
    auto content = Runtime::ContentDir(o);
    if (check->parsed()) return RunBankCheck(source, content, std::cout);
    if (contentCheck->parsed()) return RunContentCheck(content, listKeys, std::cout);
    // Only the default names are joined to the content folder. A path given by the user is passed
    // as typed, so a relative one starts from the working directory.
    if (convert->parsed())
        return RunBankConvert(source.empty() ? content / "questions.csv" : std::filesystem::path(source), content,
                              output.empty() ? content / "question_bank.json" : std::filesystem::path(output),
                              std::cout);
    // Sets the two fields that make a Runtime use the simulated clock, as if both flags had been
    // typed.
    if (simulate->parsed()) {
        o.headless = true;
        o.autoplay = true;
        // The game's own traces (many at error level) go to the log file;
        // the console is for the table.
        if (!o.verbose) engine::Log::SetStderr(false);
        std::unique_ptr<engine::DataFolderLock> lock;
        // Only a folder named by the user is locked, and it stays locked until RunSimulate
        // returns. With none named, the assignment is skipped and `lock` stays null.
        if (!o.dataDir.empty() && !(lock = Runtime::LockSave(o.dataDir, std::cerr))) return kSaveInUse;
        return RunSimulate(o, std::cout);
    }
    return RunGame(o);
}
