#pragma once
// The benchmarks' memory figures, read from the kernel's own account.
#include <fstream>
#include <string>

namespace bench {
// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes; 0 where it
// is missing.
inline double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}
}  // namespace bench
