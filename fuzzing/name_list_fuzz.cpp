// The opponents' name lists (tab or line feed between names): every byte of
// the text is kept in exactly one name, in order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/usernames_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto names = UsernamesManager::SplitNames(text);
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].find_first_of("\t\n") != std::string::npos) std::abort();
        joined += names[i];
    }
    std::string expected;
    for (char c : text)
        if (c != '\t' && c != '\n') expected += c;
    if (joined != expected || names.empty()) std::abort();
    return 0;
}
