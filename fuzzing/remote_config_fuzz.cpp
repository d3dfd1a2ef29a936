// The remote configuration's answer (the question count the designer's
// address serves, also kept as "remote_config.json"): any bytes are taken or
// refused with a reason, leaving the count as it was; a count taken is the
// document's own whole number and lies within the bounds.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "services/match_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    const MatchRemoteConfig designer;  // the designer's field and bounds
    struct Bounds {
        int min, max;
    };
    for (const Bounds b : {Bounds{designer.minQuestions, designer.maxQuestions}, Bounds{INT_MIN, INT_MAX},
                           Bounds{-5, -1}}) {
        int count = 12345;
        std::string error;
        if (!MatchRemoteConfig::ParseCount(document, designer.key, b.min, b.max, count, error)) {
            if (error.empty() || count != 12345) std::abort();
            continue;
        }
        if (count < b.min || count > b.max) std::abort();
        const nlohmann::json doc = nlohmann::json::parse(document, nullptr, false);
        const auto it = doc.is_object() ? doc.find(designer.key) : doc.end();
        if (it == doc.end()) std::abort();
        if (it->is_number_unsigned() ? (count < 0 || it->get<uint64_t>() != static_cast<uint64_t>(count))
                                     : (!it->is_number_integer() || it->get<int64_t>() != count))
            std::abort();
    }
    return 0;
}
