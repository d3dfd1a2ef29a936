#pragma once
// The questions a match draws from, held compactly: every text of every
// question in one buffer, and per question a small fixed record of where its
// texts lie and which picture it names. A question becomes a `QA` of its own
// only when asked for (the one in play, a few checked around it), so a long
// list costs its text and a few words per question, not four strings and a
// list each. Copies share the store until one of them is changed.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "director/qa.h"

class QuestionList {
public:
    // Appends a question; `picture` names its picture ("": none), found when
    // the question is put in play.
    void Add(int index, std::string_view question, std::string_view goodAnswer,
             const std::vector<std::string>& wrongAnswers, std::string_view picture);
    // Appends a copy of `qa`, its picture (if any) kept with it: the first
    // picture given for a name serves every question naming it.
    void Add(const QA& qa);

    size_t size() const { return store_ ? store_->records.size() : 0; }
    bool empty() const { return size() == 0; }
    void clear() { store_.reset(); }
    // Gives back the room the buffers grew into (once the list is complete).
    void ShrinkToFit();

    int Index(size_t i) const { return store_->records[i].index; }
    // The picture's name; "" for a question without one.
    std::string_view Picture(size_t i) const;
    // The question as a record of its own, made on each call; its picture is
    // the one given to Add with it, else null (to be found by Picture(i)).
    QAPtr At(size_t i) const;

private:
    struct Record {
        uint32_t chunk = 0;       // the question's texts lie in text[chunk] from `at` on:
        uint32_t at = 0;          // the question, the good answer, then each wrong answer
        int32_t index = 0;
        uint32_t question = 0;    // lengths
        uint32_t good = 0;
        uint32_t firstWrong = 0;  // in `wrongLengths`
        uint32_t wrongCount = 0;
        int32_t picture = -1;     // in `pictureNames`; -1: none
    };
    // The text grows by whole chunks and the records by blocks (a deque), so
    // a long list is never copied to a larger buffer as it is read: its peak
    // stays near its size.
    static constexpr size_t kChunk = 1 << 20;
    struct Store {
        std::vector<std::string> text;  // each filled up to its first capacity, never beyond
        std::deque<Record> records;
        std::deque<uint32_t> wrongLengths;
        std::vector<std::string> pictureNames;
        std::vector<engine::SpriteRef> pictures;  // beside each name: given with it, or null
        std::unordered_map<std::string, int32_t> pictureByName;
    };
    Store& Writable();
    // The chunk where `bytes` more fit (a new one when the last is full).
    std::string& ChunkFor(size_t bytes);
    int32_t PictureSlot(std::string_view name, const engine::SpriteRef& sprite);

    std::shared_ptr<Store> store_;
};
