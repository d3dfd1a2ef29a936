/*
 * Works the chance out by carrying a table of scores and their probabilities through the questions
 * one at a time, rather than by sampling matches. Each score branches on the player's answer, then
 * on both bots' answers, and at the end the scores that no bot exceeds are added up.
 */
#include "match/win_odds.h"

#include <algorithm>
#include <array>
#include <map>

double PlayerWinChance(const PlayerScript::PourcentageOpponent& bot1, const PlayerScript::PourcentageOpponent& bot2,
                       int turns, double p) {
    const std::array<PlayerScript::PourcentageOpponent, 2> rows{bot1, bot2};
    // Chance of each (player, bot1, bot2) score after the questions so far.
    std::map<std::array<int, 3>, double> states{{{0, 0, 0}, 1.0}};
    for (int q = 0; q < turns; ++q) {
        std::map<std::array<int, 3>, double> next;
        for (const auto& [st, w] : states) {
            for (int right = 0; right < 2; ++right) {
                const int player = st[0] + right;
                const double wp = w * (right ? p : 1.0 - p);
                // A percentage of 60 covers 61 of the 101 draws, about 0.604; the clamp makes -1
                // or less a chance of 0, and 100 or more a chance of 1.
                double b[2];
                // A bot is right when a draw in 0..100 is at most its percentage.
                for (int i = 0; i < 2; ++i)
                    b[i] = (std::clamp(PlayerScript::PourcentageFor(rows[i], st[i + 1], player, q == turns - 1), -1, 100) +
                            1) / 101.0;
                for (int r1 = 0; r1 < 2; ++r1)
                    for (int r2 = 0; r2 < 2; ++r2)
                        next[{player, st[1] + r1, st[2] + r2}] += wp * (r1 ? b[0] : 1 - b[0]) * (r2 ? b[1] : 1 - b[1]);
            }
        }
        states = std::move(next);
    }
    // With no turns the opening 0-0-0 tie counts as a win, giving 1.
    double win = 0.0;
    for (const auto& [st, w] : states)
        if (st[1] <= st[0] && st[2] <= st[0]) win += w;
    return win;
}
