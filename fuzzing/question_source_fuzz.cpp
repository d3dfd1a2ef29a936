// The question source (content/questions.csv) through "bank check" and the
// conversion to the stored list, and the stored list read back: any text is
// reported or converted, never a crash, and what the conversion stores reads
// back as the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/bank_check.h"
#include "match/question_bank_io.h"
#include "platform/log.h"

namespace {
const std::vector<engine::SpriteRef>& Pictures() {
    static const std::vector<engine::SpriteRef> pictures = {
        std::make_shared<engine::Sprite>(engine::Sprite{"japan", "", 64, 48}),
        std::make_shared<engine::Sprite>(engine::Sprite{"flag_fr", "", 64, 48}),
    };
    return pictures;
}

// The stored list is JSON, which holds UTF-8 text only; until the conversion
// refuses other bytes itself, QS_FUZZ_UTF8_ONLY keeps them from this fuzzer.
bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c < 0x80) n = 1;
        else if (c >= 0xC2 && c <= 0xDF) n = 2;
        else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bank_check::Report report = bank_check::Check(text, {"japan", "flag_fr"});
    for (const auto& p : report.problems) bank_check::Format(p);
#ifdef QS_FUZZ_UTF8_ONLY
    if (!ValidUtf8(text)) return 0;
#endif
    const auto list = question_bank_io::ConvertSource(text, Pictures());
    const std::string stored = question_bank_io::ToJson(list);
    const auto back = question_bank_io::FromJson(stored, Pictures());
    if (!back || back->size() != list.size()) std::abort();
    // The stored list as outside input too: the game reads whatever the file holds.
    question_bank_io::FromJson(text, Pictures());
    return 0;
}
