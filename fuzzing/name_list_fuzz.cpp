// The opponents' name lists (tab or line feed between names): one name per
// piece between separators, in order, each the whole piece or, past the cap,
// its first kNameLengthLimit characters (never half a character).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/usernames_manager.h"

namespace {
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

size_t Characters(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += StartsCharacter(c);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto names = UsernamesManager::SplitNames(text);
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '\t' || c == '\n') pieces.emplace_back();
        else pieces.back() += c;
    }
    if (names.size() != pieces.size()) std::abort();
    constexpr size_t cap = UsernamesManager::kNameLengthLimit;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string& piece = pieces[i];
        if (piece.compare(0, name.size(), name) != 0) std::abort();  // a prefix of its piece
        if (name.size() == piece.size()) {
            if (Characters(piece) > cap) std::abort();
        } else if (Characters(name) != cap || !StartsCharacter(piece[name.size()])) {
            std::abort();
        }
    }
    return 0;
}
