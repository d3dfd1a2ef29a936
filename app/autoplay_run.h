#pragma once
// Headless runs of whole matches: `--autoplay` and `simulate`.
#include <iosfwd>

#include "app/app_options.h"

// Plays options.matches matches; prints one line per match and writes the
// JSON report to options.report when set. Exit code 0 when every match ended.
int RunAutoplay(const AppOptions& options, std::ostream& out);
// Plays matches in a scratch data folder (unless --data-dir is given) and
// prints the player's win rate and mean scores by kind of match.
int RunSimulate(AppOptions options, std::ostream& out);
