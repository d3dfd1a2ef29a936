#pragma once
// Temporary minimal log (replaced by the full one with file output and capture).
#include <iostream>
#include <string_view>
namespace engine {
class Log {
public:
    static void Info(std::string_view m) { std::cerr << "[info] " << m << "\n"; }
    static void Warning(std::string_view m) { std::cerr << "[warning] " << m << "\n"; }
    static void Error(std::string_view m) { std::cerr << "[error] " << m << "\n"; }
};
}  // namespace engine
