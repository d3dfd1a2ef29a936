// The balance in its small box: grouped digits, then one decimal and a unit
// from the designer's threshold on, never more than the balance.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "economy/amount_text.h"

TEST(AmountText, GroupsDigitsThenAbbreviatesFromTheThreshold) {
    struct Case {
        int amount, from;
        std::string expected;
    } cases[] = {
        {0, 100000, "0"},           {999, 100000, "999"},        {1000, 100000, "1,000"},
        {99999, 100000, "99,999"},  {100000, 100000, "100K"},    {123456, 100000, "123.4K"},
        {1234567, 100000, "1.2M"},  {1999999, 100000, "1.9M"},   {1000000, 100000, "1M"},
        {1234567, 10000000, "1,234,567"}, {INT_MAX, 100000, "2.1B"}, {-1500, 100000, "-1,500"},
        {INT_MIN, 1000, "-2.1B"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmountText(c.amount, c.from, ","), c.expected) << c.amount;
    EXPECT_EQ(AmountText(12345, 100000, "\u202f"), "12\u202f345");
}
