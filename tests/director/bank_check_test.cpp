// The bank check's guards on what the conversion and the match cannot take:
// bytes that are not text, questions without wrong answers, too few typeable
// questions, the generator's rules for categories and subjects, and damaged
// pictures.
#include <gtest/gtest.h>

#include <zlib.h>

#include "match/bank_check.h"

namespace {

using bank_check::Severity;

bool Has(const bank_check::Report& r, int line, Severity s, const std::string& text) {
    for (const auto& p : r.problems)
        if (p.line == line && p.severity == s && p.message.find(text) != std::string::npos) return true;
    return false;
}

// Added to the expectations so that a failure prints what the check did report.
std::string Dump(const bank_check::Report& r) {
    std::string out;
    for (const auto& p : r.problems) out += bank_check::Format(p) + "\n";
    return out;
}

TEST(BankCheckText, BytesThatAreNoTextAreReportedOnTheirLine) {
    // Record 3 is built with its length, 35 bytes, because a string made from the bare literal
    // would end at the NUL. Columns count bytes from 1: "2,Capital of Jap" is 16 bytes, so the bad
    // byte is at 17, and "3,Nul" is 5, so the NUL is at 6. The bytes C0 AF are a two-byte form of
    // "/", which UTF-8 forbids; C3 A9 is a proper "é".
    const std::string text = std::string("1,Capital of Japan?,Tokyo,Seoul,Lima,Oslo,\n") +
                             "2,Capital of Jap\xe1n?,Tokyo,Seoul,Lima,Oslo,\n" +  // Latin-1 byte
                             std::string("3,Nul\0here?,Tokyo,Seoul,Lima,Oslo,\n", 35) +
                             "4,Overlong \xc0\xaf?,Tokyo,Seoul,Lima,Oslo,\n" +
                             "5,Caf\xc3\xa9 is fine?,Tokyo,Seoul,Lima,Oslo,";
    const auto r = bank_check::Check(text, {});
    EXPECT_TRUE(Has(r, 2, Severity::Error, "0xE1 at column 17 is not UTF-8")) << Dump(r);
    EXPECT_TRUE(Has(r, 3, Severity::Error, "NUL byte at column 6")) << Dump(r);
    EXPECT_TRUE(Has(r, 4, Severity::Error, "not UTF-8")) << Dump(r);
    for (const auto& p : r.problems) EXPECT_NE(p.line, 1) << bank_check::Format(p);
    for (const auto& p : r.problems) EXPECT_NE(p.line, 5) << bank_check::Format(p);
}

TEST(BankCheckText, AQuestionWithoutWrongAnswersOnlyFitsTheTypedTurn) {
    // Record 4 (line 5) is the typed turn of a five-question match.
    const std::string text =
        "1,Q1,Mars,,,,\n"           // buttons, nothing to choose from
        "2,Q2,Mars,Venus,,,\n"      // one wrong answer is enough for buttons
        "3,Q3,Mars,Venus,Moon,Sun,\n"
        "4,Q4,Mars,Venus,Moon,Sun,\n"
        "5,Q5,Jupiter,,,,\n"        // typed: the player can still type it
        "6,Q6,a,b,c,d,\n7,Q7,a,b,c,d,\n8,Q8,a,b,c,d,\n9,Q9,a,b,c,d,\n"
        "10,Q10,New York,,,,";      // typed slot, but it cannot be typed
    const auto r = bank_check::Check(text, {});
    EXPECT_TRUE(Has(r, 1, Severity::Error, "no wrong answers")) << Dump(r);
    EXPECT_FALSE(Has(r, 2, Severity::Error, "no wrong answers"));
    EXPECT_TRUE(Has(r, 5, Severity::Warning, "no wrong answers")) << Dump(r);
    // Has looks for one severity at a time, so the warning above does not yet show that no error
    // came with it.
    EXPECT_FALSE(Has(r, 5, Severity::Error, "no wrong answers"));
    EXPECT_TRUE(Has(r, 10, Severity::Error, "no wrong answers"));
}

TEST(BankCheckText, CountsTypeableQuestionsAndFailsWithNone) {
    // Typeable: letters only for the good answer and for every wrong one.
    const auto some = bank_check::Check("1,Q1,Mars,Venus,Moon,Sun,\n2,Q2,Mars,Venus 2,Moon,Sun,\n3,Q3,São Paulo,A,B,C,", {});
    EXPECT_EQ(some.records, 3);
    // Only the first counts: record 2 has the wrong answer "Venus 2", and record 3 has a space in
    // "São Paulo".
    EXPECT_EQ(some.typeable, 1);
    // One typeable question is enough for the default options.
    EXPECT_FALSE(some.hasError) << Dump(some);

    // Neither record can be typed: one answer has a space, the other is made of digits.
    const auto none = bank_check::Check("1,Q1,New York,Paris,Rome,Oslo,\n2,Q2,26,27,28,29,", {});
    EXPECT_EQ(none.typeable, 0);
    EXPECT_TRUE(Has(none, 0, Severity::Error, "0 typeable questions")) << Dump(none);

    const auto empty = bank_check::Check("", {});
    EXPECT_TRUE(Has(empty, 0, Severity::Error, "no question")) << Dump(empty);
}

TEST(BankCheckText, OneNameSpelledTwoWaysIsReported) {
    const auto r = bank_check::Check(
        "1,Capital of Iceland?,Reykjavik,Oslo,Bern,Rome,\n2,Q2,Paris,Reykjavík,Lima,Quito,\n3,Q3,Paris,Lima,Reykjavík,Oslo,", {});
    EXPECT_TRUE(Has(r, 2, Severity::Error, "\"Reykjavík\" is written \"reykjavik\" on line 1")) << Dump(r);
    EXPECT_FALSE(Has(r, 3, Severity::Error, "written"));  // one report per name
    // Folding drops capitals and accents but keeps the spaces between words.
    EXPECT_EQ(bank_check::Fold("São Tomé Ștefan"), "sao tome stefan");
}

// Four two-question matches; each record: category and subject.
bank_check::Options WithMetadata(const std::string& questions, const std::string& extra = "") {
    bank_check::Options o;
    // Equal to questionsPerMatch below, so the second record of each match is the typed one.
    o.typedEvery = 2;
    // extra comes after the built-in members, so it can repeat one of them with another value. It
    // has to start with a comma to keep the JSON valid.
    o.metadata = R"({"questionsPerMatch": 2, "maxCategoryShare": 0.5, "maxCategoryPerMatch": 1, "minTypeable": 1)" +
                 extra + R"(, "questions": [)" + questions + "]}";
    return o;
}

TEST(BankCheckMetadata, CategoriesAndSubjectsFollowTheBanksRules) {
    // With two questions per match the lines pair up as 1-2, 3-4, 5-6 and 7-8.
    const std::string text =
        "1,Capital of Mexico?,Mexico City,Lima,Quito,Bogota,\n"    // answer gives the subject away
        "2,Which planet is red?,Mars,Venus,Moon,Sun,\n"
        "3,Capital of Peru?,Lima,Quito,Oslo,Rome,\n"
        "4,Currency of Peru?,Sol,Peso,Euro,Real,\n"                // Peru in the same match
        "5,Capital of Chile?,Santiago,Lima,Rome,Oslo,\n"
        "6,Flag of Peru?,Peru,Chile,Bolivia,Ecuador,\n"            // Peru in the match just after
        "7,Largest planet?,Jupiter,Mars,Venus,Earth,\n"
        "8,Which planet has rings?,Saturn,Mars,Venus,Earth,";      // two of space in one match
    const std::string entries =
        R"({"category": "geo", "subject": "Mexico"}, {"category": "space", "subject": "Mars"},)"
        R"({"category": "geo", "subject": "Peru"}, {"category": "money", "subject": "Peru"},)"
        R"({"category": "geo", "subject": "Chile"}, {"category": "flags", "subject": "Peru"},)"
        R"({"category": "space", "subject": "Jupiter"}, {"category": "space", "subject": "Saturn"})";
    const auto r = bank_check::CheckSource(text, WithMetadata(entries));
    EXPECT_TRUE(Has(r, 1, Severity::Error, "\"Mexico City\" holds the question's subject \"Mexico\"")) << Dump(r);
    EXPECT_TRUE(Has(r, 4, Severity::Error, "\"Peru\" is asked about on line 3")) << Dump(r);
    // The line named is the nearest earlier one about Peru, 4 and not 3.
    EXPECT_TRUE(Has(r, 6, Severity::Error, "\"Peru\" is asked about on line 4")) << Dump(r);
    EXPECT_FALSE(Has(r, 6, Severity::Error, "holds the question's subject"));  // the answer may be the subject
    // Matches are numbered from 1 and reported on their first line: match 4 starts at 3 * 2 + 1 =
    // 7.
    EXPECT_TRUE(Has(r, 7, Severity::Error, "match 4 (from this line) holds 2 questions of \"space\"")) << Dump(r);
    EXPECT_FALSE(Has(r, 0, Severity::Error, "more than"));  // space and geo: 3 of 8 each
    // Every record but the first, whose answer "Mexico City" has a space.
    EXPECT_EQ(r.typeable, 7);
}

TEST(BankCheckMetadata, BankWideRulesAndAStaleFile) {
    const std::string text = "1,Q1,Mars,Venus,Moon,Sun,\n2,Q2,Mars,Venus,Moon,Sun,\n3,Q3,Mars,Venus,Moon,Sun,";
    const std::string three = R"({"category": "space"}, {"category": "space"}, {"category": "geo"})";
    // minTypeable now appears twice, as 1 and then as 5; the message expected below shows that the
    // later value counts.
    const auto r = bank_check::CheckSource(text, WithMetadata(three, R"(, "minTypeable": 5)"));
    // 2 of 3 is about 67 %, over the share of 0.5.
    EXPECT_TRUE(Has(r, 0, Severity::Error, "\"space\" holds 2 of 3 questions, more than 50 %")) << Dump(r);
    EXPECT_TRUE(Has(r, 0, Severity::Error, "3 typeable questions, at least 5 needed")) << Dump(r);
    // Three questions in matches of two leave one over. That is a warning, not an error.
    EXPECT_TRUE(Has(r, 0, Severity::Warning, "no whole number of matches")) << Dump(r);

    // Entries are matched by position, so a count that differs from the number of questions is an
    // error.
    const auto stale = bank_check::CheckSource(text, WithMetadata(R"({"category": "space"})"));
    EXPECT_TRUE(Has(stale, 0, Severity::Error, "1 entries for 3 questions")) << Dump(stale);
    bank_check::Options broken;
    broken.metadata = "{not json";
    // Metadata that cannot be parsed must come back as a problem in the report, not as an
    // exception.
    EXPECT_TRUE(Has(bank_check::CheckSource(text, broken), 0, Severity::Error, "unreadable"));
}

// --- pictures -------------------------------------------------------------

void PutU32(std::string& s, uint32_t v) {
    // PNG stores its numbers with the highest byte first: 300 is written as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

std::string Chunk(const std::string& type, const std::string& data) {
    std::string c;
    PutU32(c, static_cast<uint32_t>(data.size()));
    // In a PNG chunk the checksum covers the type and the data, whereas the length written before
    // them counts the data alone.
    const std::string body = type + data;
    c += body;
    PutU32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return c;
}

std::string Header(uint32_t w, uint32_t h) {
    std::string d;
    PutU32(d, w);
    PutU32(d, h);
    // The length is given because the bytes contain zeros. Together with width and height this
    // makes the 13 bytes an IHDR chunk holds.
    d += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    return d;
}

std::string Deflate(const std::string& raw) {
    // compressBound is the worst case, so the buffer is large enough. compress then sets size to
    // the bytes really used, and the string is cut to that.
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    out.resize(size);
    return out;
}

// A w x h RGB picture; `rows` overrides the filtered pixel data.
std::string Png(uint32_t w, uint32_t h, std::string rows = "") {
    // Each row is one filter byte and three bytes per pixel: a 2 x 2 picture needs 2 * (1 + 6) =
    // 14 bytes. Zeros mean no filter and black pixels.
    if (rows.empty()) rows = std::string(h * (1 + 3 * w), '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Header(w, h)) + Chunk("IDAT", Deflate(rows)) +
           Chunk("IEND", "");
}

TEST(BankCheckPictures, DamagedOrHugePicturesAreFound) {
    const std::string good = Png(2, 2);
    std::string flipped = good;
    // The signature takes 8 bytes and the header chunk 25, so the IDAT chunk starts at 33 and its
    // data at 41. Byte 43 is compressed data, and its chunk's checksum no longer fits.
    flipped[43] ^= 0x01;  // inside the pixel data
    std::string badFilter(2 * 7, '\0');
    // Rows are 7 bytes long, so this is the filter byte of the second row. PNG defines filters 0
    // to 4.
    badFilter[7] = 9;
    // The end chunk is 12 bytes: length, type and checksum without data. A cut at 45 leaves four
    // bytes of pixel data. Fourteen bytes of rows are 7 too few for a height of 3 and 7 too many
    // for a height of 1. The huge picture gets just 10 bytes of rows, as real ones would take
    // about 2.7 GB.
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // empty: no problem
    } cases[] = {
        {"whole", good, ""},
        {"cut before the end chunk", good.substr(0, good.size() - 12), "cut short"},
        {"cut inside the pixel data", good.substr(0, 45), "cut short"},
        {"only the signature", good.substr(0, 8), "cut short"},
        {"a changed byte", flipped, "checksum"},
        {"not a PNG", "GIF89a", "not a PNG"},
        // Claims 30,000 x 30,000: refused from the header alone.
        {"huge", Png(30000, 30000, std::string(10, '\0')), "30000 x 30000 pixels, larger than 4096"},
        {"fewer rows than the header", Png(2, 3, std::string(2 * 7, '\0')), "cut short"},
        {"more rows than the header", Png(2, 1, std::string(2 * 7, '\0')), "more than the header's rows"},
        {"unknown row filter", Png(2, 2, badFilter), "unknown filter"},
    };
    for (const auto& c : cases) {
        const auto p = bank_check::PngProblem(c.bytes);
        // An empty text is found in any string, so the whole picture needs an exact comparison
        // instead of find.
        if (std::string(c.problem).empty())
            EXPECT_EQ(p, "") << c.name;
        else
            EXPECT_NE(p.find(c.problem), std::string::npos) << c.name << ": " << p;
    }
}

TEST(BankCheckPictures, ADamagedFileFailsTheCheckByName) {
    bank_check::Options o;
    o.pictureNames = {"flag_xx"};
    // Thirty bytes end inside the header chunk's checksum, before any pixel data.
    o.pictureFiles = {{"flag_xx.png", Png(2, 2).substr(0, 30)}};
    const auto r = bank_check::CheckSource("1,Which flag?,Peru,Chile,Bolivia,Ecuador,flag_xx.png", o);
    EXPECT_TRUE(Has(r, 0, Severity::Error, "flag_xx.png: cut short")) << Dump(r);
}

}  // namespace
