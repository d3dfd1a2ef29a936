// Reading a long stored question list (200,000 questions, 49 MB of JSON):
// the time, the memory the questions hold once read, and the process's peak
// while reading (VmHWM: run it alone, --benchmark_filter=LongQuestionList,
// for a figure not raised by the benchmarks before it). The list is parsed
// as it is read, record by record, never as a whole JSON tree, into the
// match's compact QuestionList.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "bench/process_memory.h"
#include "match/question_bank_io.h"

namespace {
using bench::StatusMb;

std::filesystem::path WriteLongList(int count) {
    const auto file = std::filesystem::temp_directory_path() / fmt::format("quizstudio-bench-list-{}.json", ::getpid());
    std::ofstream out(file, std::ios::binary);
    out << "[\n";
    for (int i = 0; i < count; ++i)
        out << fmt::format(R"({}{{"index": {}, "question": "Which city is the capital of country number {} in this long list?", "goodAnswer": "City{}", "wrongAnswer": ["Wrong{}a", "Wrong{}b", "Wrong{}c"], "questionImage": null}})",
                           i ? ",\n" : "", i, i, i, i, i, i);
    out << "\n]\n";
    return file;
}
}  // namespace

static void BM_LongQuestionList(benchmark::State& state) {
    const auto file = WriteLongList(200000);
    double held = 0;
    size_t questions = 0;
    for (auto _ : state) {
        const double before = StatusMb("VmRSS");
        auto stored = question_bank_io::Read(file.string());
        held = StatusMb("VmRSS") - before;
        questions = stored.questions.size();
        benchmark::DoNotOptimize(stored);
    }
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["held_mb"] = held;
    state.counters["peak_mb"] = StatusMb("VmHWM");
    std::filesystem::remove(file);
}
BENCHMARK(BM_LongQuestionList)->Unit(benchmark::kMillisecond)->Iterations(1);
