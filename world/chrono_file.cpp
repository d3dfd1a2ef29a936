/*
 * Turns a chrono record into JSON text and back, and limits how late an active one may end.
 * Reading checks the syntax, then the outer object, then each known member, and stops at the first
 * problem with a reason.
 */
#include "world/chrono_file.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace chrono_file {

std::string ToText(const ChronoRecord& timer) {
    // The ordered type keeps members as inserted; the plain one would sort them by name.
    nlohmann::ordered_json j;
    j["timerName"] = timer.timerName;
    j["timerActivate"] = timer.timerActivate;
    j["lastEpochTime"] = timer.lastEpochTime;
    j["nextEpochTime"] = timer.nextEpochTime;
    // An indent of -1 gives compact output. Invalid UTF-8 in the name is replaced instead of
    // making dump throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
// Copies one member after `isKind` accepts its type; a false return has always set `error`.
template <class T, class Check>
bool Member(const nlohmann::json& j, const char* key, Check isKind, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // missing: keeps the empty value
    if (!isKind(*it)) {
        error = std::string("member '") + key + "' has the wrong type";
        return false;
    }
    // A whole number past the signed 64-bit range would wrap round.
    if (it->is_number_unsigned() && it->template get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        error = std::string("member '") + key + "' is out of range";
        return false;
    }
    out = it->template get<T>();
    return true;
}
}  // namespace

bool FromText(const std::string& text, ChronoRecord& out, std::string& error) {
    // With exceptions off, bad syntax yields a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = text.empty() ? "the file is empty" : "the file is not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the file does not hold one JSON object";
        return false;
    }
    // Filled separately so a late failure leaves `out` unchanged.
    ChronoRecord r;
    auto isString = [](const nlohmann::json& v) { return v.is_string(); };
    auto isBool = [](const nlohmann::json& v) { return v.is_boolean(); };
    // Fractions fail here, even 5.0.
    auto isInt = [](const nlohmann::json& v) { return v.is_number_integer(); };
    if (!Member(j, "timerName", isString, r.timerName, error) ||
        !Member(j, "timerActivate", isBool, r.timerActivate, error) ||
        !Member(j, "lastEpochTime", isInt, r.lastEpochTime, error) ||
        !Member(j, "nextEpochTime", isInt, r.nextEpochTime, error))
        return false;
    out = r;
    return true;
}

bool Shorten(ChronoRecord& timer, int64_t latest) {
    if (!timer.timerActivate || timer.nextEpochTime <= latest) return false;
    timer.nextEpochTime = latest;
    return true;
}

}  // namespace chrono_file
