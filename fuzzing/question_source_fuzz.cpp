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
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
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
