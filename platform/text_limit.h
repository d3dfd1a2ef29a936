#pragma once
// Texts from outside (a saved name, a designer's caption) are cut to a length
// any screen can show: laying out a text costs time with its length, and a
// name of 100,000 characters would stall the first frame for half a minute.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The first `maxCharacters` characters of UTF-8 `text` (whole characters:
// a cut never splits one); shorter texts come back as they are.
inline std::string CutText(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (starts && characters++ == maxCharacters) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

}  // namespace engine
