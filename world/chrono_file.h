#pragma once
// The league chrono's file, "/Timer.txt" in the data folder: one JSON object
// without white space holding timerName, timerActivate, lastEpochTime and
// nextEpochTime in that order (timeLeft is not stored). Members that are
// missing read as empty; others are ignored.
#include <cstdint>
#include <string>

struct ChronoRecord {
    std::string timerName;
    bool timerActivate = false;
    int64_t lastEpochTime = 0;
    int64_t nextEpochTime = 0;
    bool operator==(const ChronoRecord&) const = default;
};

namespace chrono_file {

inline constexpr const char* kName = "/Timer.txt";

std::string ToText(const ChronoRecord& timer);
// False with a reason when the text is not one JSON object, a member has the
// wrong type or a time does not fit in 64 bits; `out` is then untouched.
bool FromText(const std::string& text, ChronoRecord& out, std::string& error);
// An active chrono ending after `latest` (one whole chrono from now) ends
// then instead; true when it was shortened.
bool Shorten(ChronoRecord& timer, int64_t latest);

}  // namespace chrono_file
