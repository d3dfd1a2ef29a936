#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/data_folder.h"

// The scenes write their small files (the equipped items, the chrono) into
// a scratch data folder, removed at the end: never into the working
// directory, never into a player's save.
int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "quizstudio-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    engine::DataFolder::SetPath(folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
