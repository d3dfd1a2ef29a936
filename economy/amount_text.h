#pragma once
// How a coin amount reads in a small box: digits grouped by thousands
// ("12,345"), and from a designer threshold on, abbreviated to one decimal
// ("1.2M"), rounded down so it never shows more than there is.
#include <string>

std::string AmountText(int amount, int abbreviateFrom, const std::string& separator);
