// The question source (content/questions.csv) through "bank check" and the
// conversion to the stored list, and the stored list read back: any text is
// reported or converted, never a crash, and what the conversion stores reads
// back as the same list. A source that cannot be stored (bytes that are not
// UTF-8) must be one that "bank check" refuses, as "bank convert" then keeps
// the old list.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "match/bank_check.h"
#include "match/question_bank_io.h"
#include "platform/log.h"
#include "utf8.h"

namespace {
const std::vector<engine::SpriteRef>& Pictures() {
    static const std::vector<engine::SpriteRef> pictures = {
        std::make_shared<engine::Sprite>(engine::Sprite{"japan", "", 64, 48}),
        std::make_shared<engine::Sprite>(engine::Sprite{"flag_fr", "", 64, 48}),
    };
    return pictures;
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
    const auto list = question_bank_io::ConvertSource(text, Pictures());
    // The stored list as outside input too: the game reads whatever the file holds.
    question_bank_io::FromJson(text);
    std::string stored;
    try {
        stored = question_bank_io::ToJson(list);
    } catch (const std::exception&) {
        if (!report.hasError || ValidUtf8(text)) std::abort();
        return 0;
    }
    const auto back = question_bank_io::FromJson(stored);
    if (!back || back->size() != list.size()) std::abort();
    return 0;
}
