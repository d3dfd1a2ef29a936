#pragma once
// Options of one run of the game, from the command line.
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    bool developer = false;  // developer shortcuts on the keyboard
    bool verbose = false;    // every log line on the console, not only warnings and errors
    bool capture = false;    // the capture scene: a staged match for recording
    int question = -1;       // a match at once, opening with question N (1: the first)
    double seconds = -1.0;  // headless length; -1: until the scene quits
    long frames = -1;
    std::optional<uint64_t> seed;
    std::string dataDir;     // empty: the default data folder
    std::string contentDir;  // empty: ./content next to the executable's source tree
    // Autoplay (headless): whole matches played through the player's inputs.
    bool autoplay = false;
    int matches = 1;
    int playerAccuracy = 70;
    int shopPercent = 0;  // after a match, the chance of buying an unlock it can afford
    std::string report;
    int watchVideos = 0;  // autoplay: percent of video offers taken
    int tapBubbles = 0;   // autoplay: percent of bubbles tapped
    int kind = -1;        // simulate: matches of one kind only (0 onboarding, 1 normal, 2 league); -1 any
    // The desktop ad network: "fill", "no-fill", "fail-load", "fail-display",
    // "slow"; empty: content/rewards.json.
    std::string ads;
    // Whether privacy-consent rules apply ("applies", "does-not-apply",
    // "undetermined"); empty: content/rewards.json.
    std::string consent;
    // Autoplay: how it answers the privacy question ("accept", "refuse");
    // empty: a run that meets the question stops and says why.
    std::string consentAnswer;
    // Window runs.
    std::string inputScript;
    std::string screenshot;
    double screenshotAt = -1.0;
    int width = 540;
    int height = 960;
    std::string recordDir;  // every picture of the run as numbered PNGs
    int recordFps = 60;
    int leagueSeconds = -1;  // the league chrono's length; -1: the designer's
    bool sizeGiven = false;  // --width or --height given: the saved window size is not used
};
