// The league chrono's file ("/Timer.txt" in the data folder), as the league
// reads it at start-up: any bytes are read or refused with a reason (leaving
// the record untouched); what is read holds the file's own numbers, reads back
// as written once the game writes it again, and, once shortened to one chrono
// from now, leaves a countdown of at most one chrono.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "world/chrono_file.h"
#include "world/world_script.h"

namespace {
// The record's number is the file's number, not a wrapped copy of it.
bool SameNumber(const nlohmann::json& doc, const char* key, int64_t value) {
    auto it = doc.find(key);
    if (it == doc.end()) return value == 0;
    if (it->is_number_unsigned()) return value >= 0 && it->get<uint64_t>() == static_cast<uint64_t>(value);
    return it->is_number_integer() && it->get<int64_t>() == value;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ChronoRecord sentinel{"kept", true, 1, 2};
    ChronoRecord read = sentinel;
    std::string error;
    if (!chrono_file::FromText(text, read, error)) {
        if (error.empty() || read != sentinel) std::abort();
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !SameNumber(doc, "lastEpochTime", read.lastEpochTime) ||
        !SameNumber(doc, "nextEpochTime", read.nextEpochTime))
        std::abort();
    ChronoRecord back;
    if (!chrono_file::FromText(chrono_file::ToText(read), back, error) || back != read) std::abort();

    // "Now" as the wall clock gives it (seconds since 1970, read as a double,
    // so whole seconds are exact): 1970, 2026, 2100 and 1900; a chrono of the
    // designer's length.
    constexpr int64_t kChrono = 1800;
    for (const int64_t now : {int64_t{0}, int64_t{1798113610}, int64_t{4102444800}, int64_t{-2208988800}}) {
        ChronoRecord timer = read;
        const bool shortened = chrono_file::Shorten(timer, now + kChrono);
        if (shortened != (read.timerActivate && read.nextEpochTime > now + kChrono)) std::abort();
        if (timer.timerActivate != read.timerActivate || timer.timerName != read.timerName) std::abort();
        if (!timer.timerActivate) continue;
        if (timer.nextEpochTime > now + kChrono) std::abort();
        const double left = static_cast<double>(timer.nextEpochTime) - static_cast<double>(now);
        if (left > kChrono + 1.0) std::abort();
        const std::string shown = WorldScript::FormatRemaining(left);
        if (shown.size() != 8) std::abort();  // "hh:mm:ss", "00:30:00" at most
    }
    return 0;
}
