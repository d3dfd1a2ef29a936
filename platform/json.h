#pragma once
// JSON for plain records, through nlohmann::json, without exceptions leaking
// out: failures come back as false with a message. Records opt in with the
// library's to_json / from_json functions (or its NLOHMANN_DEFINE_TYPE_*
// macros).
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

inline bool ParseJson(const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Converts a parsed value to a record; false when it does not fit.
template <class T>
bool FromJsonValue(const Json& value, T& out, std::string& error) {
    try {
        out = value.get<T>();
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

template <class T>
bool FromJson(const std::string& text, T& out, std::string& error) {
    Json value;
    return ParseJson(text, value, error) && FromJsonValue(value, out, error);
}

// Compact text (no white space); invalid UTF-8 in strings is replaced rather
// than thrown on.
template <class T>
std::string ToJson(const T& value) {
    return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
