/*
 * Pins the results of compat::FromChars and compat::BitCast, with a table of accepted, partly read
 * and rejected texts for the parser.
 */
#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

// The same answers from the standard library and from the stand-ins of the browser build.
TEST(CompatTest, FromCharsReadsDecimalsAsTheStandardDoes) {
  struct Case {
    std::string text;
    bool ok;
    double value;
    size_t read;  // characters consumed
  };
  const Case cases[] = {
      {"1.5", true, 1.5, 3},    {"-0.25", true, -0.25, 5}, {"3e2", true, 300.0, 3},
      {"12abc", true, 12.0, 2}, {"0x10", true, 0.0, 1},    {"", false, 0.0, 0},
      {"+1", false, 0.0, 0},    {" 1", false, 0.0, 0},     {"-", false, 0.0, 0},
      {"abc", false, 0.0, 0},   {".5", true, 0.5, 2},      {"7", true, 7.0, 1},
  };
  for (const Case& c : cases) {
    // No case parses to -99.0, so a write on failure would show.
    double value = -99.0;
    auto [end, error] = compat::FromChars(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(error == std::errc(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(value, -99.0) << c.text;  // untouched on failure
      continue;
    }
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    // For "0x10" just the 0 is read, so end stands one character past the start.
    EXPECT_EQ(static_cast<size_t>(end - c.text.data()), c.read) << c.text;
  }
  double value = 0.0;
  std::string huge = "1e999";
  auto result = compat::FromChars(huge.data(), huge.data() + huge.size(), value);
  EXPECT_EQ(result.ec, std::errc::result_out_of_range);
}

TEST(CompatTest, BitCastKeepsTheBits) {
  EXPECT_EQ(compat::BitCast<uint32_t>(1.0f), 0x3f800000u);
  // Only the top bit is set, which is negative zero; it compares equal to 0.0f, so the sign bit is
  // asked for instead.
  EXPECT_TRUE(std::signbit(compat::BitCast<float>(0x80000000u)));
}
