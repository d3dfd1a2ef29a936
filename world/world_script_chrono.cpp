// The chrono of the world map: started at the end of a league match, written
// into every timer text on each physics step, kept in "/Timer.txt".
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "world/world_script.h"

void WorldScript::StartChrono() {
    timerNextRegion.nextEpochTime =
        static_cast<int64_t>(std::floor(engine::WallClock::Now())) + secondsToCompleteNextRegion;
    timerNextRegion.timerActivate = true;
    // The file first: a crash between the two writes then leaves play open.
    SaveTimer();
    engine::PlayerPrefs::SetInt(valueAvailable, 0);
}

void WorldScript::StopChrono() { timerNextRegion.timerActivate = false; }

void WorldScript::FixedUpdate() {
    if (timerNextRegion.timerActivate) UpdateChrono();
}

std::string WorldScript::FormatRemaining(double seconds) {
    const int64_t whole = seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
    return fmt::format("{:02d}:{:02d}:{:02d}", whole / 3600, whole / 60 % 60, whole % 60);
}

void WorldScript::UpdateChrono() {
    timeLeft = startTimer + static_cast<double>(timerNextRegion.nextEpochTime) - engine::WallClock::Now();
    const std::string shown = FormatRemaining(timeLeft);
    for (auto& text : timerText)
        if (text) text->text = shown;
    if (timeLeft <= 0.0) EndChrono();
}

void WorldScript::EndChrono() {
    timerNextRegion.timerActivate = false;
    for (auto& obj : ButtonReward)
        if (obj) obj->SetActive(false);
    for (auto& obj : ButtonRewardNoReward)
        if (obj) obj->SetActive(true);
}

void WorldScript::SaveTimer() {
    if (!engine::DataFolder::Write(chrono_file::kName, chrono_file::ToText(timerNextRegion)))
        engine::Log::Error("The league chrono could not be saved to /Timer.txt");
}

// A file that cannot be read (cut short by a crash, emptied, edited) ends the
// chrono: the free unlock is offered at once. An end further away than one
// whole chrono (a clock set back, an edited number) is brought back to one
// chrono from now, so that every chrono ends.
// Play closed with no file at all (a save from before the file came first, or
// a file deleted) is read as a chrono that has ended.
void WorldScript::LoadTimer() {
    if (!engine::DataFolder::Exists(chrono_file::kName)) {
        if (engine::PlayerPrefs::GetInt(valueAvailable, 1) == 1) return;
        engine::Log::Warning("The league chrono file /Timer.txt is missing while play is closed; the chrono is over");
        timerNextRegion.timerActivate = false;
        EndChrono();
        return;
    }
    const auto text = engine::DataFolder::Read(chrono_file::kName);
    Timer read;
    std::string error = "the file cannot be read";
    if (!text || !chrono_file::FromText(*text, read, error)) {
        engine::Log::Error(fmt::format("The league chrono file /Timer.txt is unreadable ({}); the chrono is over", error));
        timerNextRegion.timerActivate = false;
        EndChrono();
        SaveTimer();
        return;
    }
    timerNextRegion = read;
    const int64_t latest = static_cast<int64_t>(std::floor(engine::WallClock::Now())) + secondsToCompleteNextRegion;
    if (chrono_file::Shorten(timerNextRegion, latest)) {
        engine::Log::Warning("The league chrono in /Timer.txt ends later than one whole chrono from now; it is shortened");
        SaveTimer();
    }
    if (!timerNextRegion.timerActivate) EndChrono();
}

void WorldScript::OnApplicationQuit() { SaveTimer(); }
