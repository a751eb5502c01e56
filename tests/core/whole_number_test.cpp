// Floating-point to integer conversions: in range they drop the fraction; out of range (or NaN)
// they are refused instead of being undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/fields.h"
#include "platform/core/whole_number.h"

namespace td {
namespace {

// Two conversions are checked side by side: one drops a fraction, the other also refuses any value
// that has one, and both answer an empty optional when they refuse. A table covers int32, single
// values probe the edges of other types, and the last test goes through convert_arg, which hands
// an event's float to an integer handler.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(WholeNumber, Int32TakesWhatFitsAndRefusesTheRest) {
  struct Case {
    double in;
    std::optional<int32_t> truncated, whole;
  };
  // An empty optional means refused. -2147483648.9 truncates to the lowest int32, so only the
  // whole-number column refuses it. That lowest value is spelled -2147483647 - 1 because the
  // literal 2147483648 does not fit an int.
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {2.75, 2, std::nullopt},
      {-2.75, -2, std::nullopt},
      {2147483647.0, 2147483647, 2147483647},
      {2147483647.5, 2147483647, std::nullopt},
      {2147483648.0, std::nullopt, std::nullopt},
      {-2147483648.0, -2147483647 - 1, -2147483647 - 1},
      {-2147483648.9, -2147483647 - 1, std::nullopt},
      {-2147483649.0, std::nullopt, std::nullopt},
      {1e20, std::nullopt, std::nullopt},
      {kInf, std::nullopt, std::nullopt},
      {-kInf, std::nullopt, std::nullopt},
      {kNaN, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(truncate_to<int32_t>(c.in), c.truncated) << c.in;
    EXPECT_EQ(exact_whole<int32_t>(c.in), c.whole) << c.in;
  }
}

TEST(WholeNumber, UnsignedAndWideTypesUseTheirOwnRange) {
  EXPECT_EQ(truncate_to<uint64_t>(-0.5), 0u);  // drops to 0, which fits
  EXPECT_EQ(truncate_to<uint64_t>(-1.0), std::nullopt);
  // 2^63 is exact in double. It is the top bit of a uint64 but one past the largest int64, so the
  // same input is refused below.
  EXPECT_EQ(truncate_to<uint64_t>(std::ldexp(1.0, 63)), uint64_t{1} << 63);
  EXPECT_EQ(truncate_to<uint64_t>(std::ldexp(1.0, 64)), std::nullopt);
  EXPECT_EQ(truncate_to<int64_t>(std::ldexp(1.0, 63)), std::nullopt);
  EXPECT_EQ(truncate_to<uint8_t>(255.9f), 255);
  // In float the lowest int32 is exact, and the value below it is not representable.
  EXPECT_EQ(truncate_to<int32_t>(-2147483648.0f), -2147483647 - 1);
  // Floats of this size are 256 apart: 2147483648 + 256 = 2147483904.
  EXPECT_EQ(truncate_to<int32_t>(-2147483904.0f), std::nullopt);  // the next float down
  EXPECT_EQ(truncate_to<uint8_t>(256.0f), std::nullopt);
}

TEST(WholeNumber, AnEventsFloatArgumentReachesAnIntegerHandlerOnlyWhenItFits) {
  struct Case {
    float in;
    bool converts;
  };
  // 2.5 lies well inside the range yet is refused, so arguments follow the whole-number rule, not
  // the truncating one.
  for (Case c : {Case{3.0f, true}, Case{-7.0f, true}, Case{2.5f, false}, Case{1e20f, false},
                 Case{std::numeric_limits<float>::infinity(), false}}) {
    Arg out;
    std::string error;
    EXPECT_EQ(convert_arg(Arg(c.in), ArgKind::integer, out, error), c.converts) << c.in;
    if (c.converts)
      EXPECT_EQ(std::get<int32_t>(out), static_cast<int32_t>(c.in));
    else
      EXPECT_NE(error.find("expected an integer"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace td
