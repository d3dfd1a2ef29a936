/*
 * Packs appended questions into a shared store and rebuilds one as a QA on request. Both Add
 * methods reach the store through Writable; ChunkFor and PictureSlot use store_ directly, so they
 * rely on that call having come first. At walks the lengths in the order Add appended the texts,
 * so the two must change together.
 */
#include "director/question_list.h"

#include <algorithm>

QuestionList::Store& QuestionList::Writable() {
    if (!store_)
        store_ = std::make_shared<Store>();
    else if (store_.use_count() > 1)
        store_ = std::make_shared<Store>(*store_);  // a copy shares it: it keeps the old one
    return *store_;
}

// Gives equal names one slot: the names "a", "b", "a" get slots 0, 1, 0.
int32_t QuestionList::PictureSlot(std::string_view name, const engine::SpriteRef& sprite) {
    if (name.empty()) return -1;
    Store& s = *store_;
    // The new slot number is the count before insertion, so pictureNames and pictures must grow
    // together right after.
    auto [it, added] = s.pictureByName.emplace(std::string(name), static_cast<int32_t>(s.pictureNames.size()));
    if (added) {
        s.pictureNames.emplace_back(name);
        s.pictures.push_back(sprite);
    } else if (!s.pictures[it->second]) {
        // The name came first without a sprite; this one now serves the earlier questions too.
        s.pictures[it->second] = sprite;
    }
    return it->second;
}

std::string& QuestionList::ChunkFor(size_t bytes) {
    auto& text = store_->text;
    // With 76 bytes left, an 80-byte question opens a new chunk and those 76 stay unused. A
    // question larger than kChunk gets a chunk of its own size.
    if (text.empty() || text.back().capacity() - text.back().size() < bytes) {
        text.emplace_back();
        text.back().reserve(std::max(kChunk, bytes));
    }
    return text.back();
}

void QuestionList::Add(int index, std::string_view question, std::string_view goodAnswer,
                       const std::vector<std::string>& wrongAnswers, std::string_view picture) {
    Store& s = Writable();
    size_t bytes = question.size() + goodAnswer.size();
    for (const std::string& w : wrongAnswers) bytes += w.size();
    // Room is found for all texts at once, because At reads them as one run within a single chunk.
    std::string& chunk = ChunkFor(bytes);
    Record r;
    r.chunk = static_cast<uint32_t>(s.text.size() - 1);
    r.at = static_cast<uint32_t>(chunk.size());
    r.index = index;
    r.question = static_cast<uint32_t>(question.size());
    r.good = static_cast<uint32_t>(goodAnswer.size());
    r.firstWrong = static_cast<uint32_t>(s.wrongLengths.size());
    r.wrongCount = static_cast<uint32_t>(wrongAnswers.size());
    r.picture = PictureSlot(picture, nullptr);
    chunk.append(question).append(goodAnswer);
    for (const std::string& w : wrongAnswers) {
        chunk.append(w);
        s.wrongLengths.push_back(static_cast<uint32_t>(w.size()));
    }
    s.records.push_back(r);
}

void QuestionList::Add(const QA& qa) {
    const std::string name = qa.questionImage ? qa.questionImage->name : "";
    Add(qa.index, qa.question, qa.goodAnswer, qa.wrongAnswer, "");
    if (name.empty()) return;
    // The inner Add has already unshared the store, so the new record can be patched in place.
    store_->records.back().picture = PictureSlot(name, qa.questionImage);
}

void QuestionList::ShrinkToFit() {
    if (!store_) return;
    Store& s = Writable();
    if (!s.text.empty()) s.text.back().shrink_to_fit();  // the others are full
    s.records.shrink_to_fit();
    s.wrongLengths.shrink_to_fit();
}

// The view points into the store, so it must not be kept across a later Add or clear.
std::string_view QuestionList::Picture(size_t i) const {
    const int32_t p = store_->records[i].picture;
    return p < 0 ? std::string_view() : std::string_view(store_->pictureNames[p]);
}

QAPtr QuestionList::At(size_t i) const {
    const Store& s = *store_;
    const Record& r = s.records[i];
    auto qa = std::make_shared<QA>();
    qa->index = r.index;
    // With lengths 10, 4, 3 and 5, the texts start at offsets 0, 10, 14 and 17 from here.
    const char* p = s.text[r.chunk].data() + r.at;
    qa->question.assign(p, r.question);
    p += r.question;
    qa->goodAnswer.assign(p, r.good);
    p += r.good;
    qa->wrongAnswer.reserve(r.wrongCount);
    for (uint32_t w = 0; w < r.wrongCount; ++w) {
        const uint32_t length = s.wrongLengths[r.firstWrong + w];
        qa->wrongAnswer.emplace_back(p, length);
        p += length;
    }
    if (r.picture >= 0) qa->questionImage = s.pictures[r.picture];
    return qa;
}
