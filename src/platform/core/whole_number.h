#pragma once
// Converting a floating-point value to an integer type is undefined when the value (after
// dropping the fraction) does not fit, and for NaN. Every such conversion goes through here.
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace td {

// The value with its fraction dropped, when that fits in I; nullopt for NaN, infinities and
// values out of I's range.
template <std::integral I, std::floating_point F>
std::optional<I> truncate_to(F value) {
  // Both bounds are powers of two (or 0), so they are exact in any floating-point type.
  constexpr F low = static_cast<F>(std::numeric_limits<I>::min());
  const F high = std::ldexp(F{1}, std::numeric_limits<I>::digits);  // first value past max
  // trunc, not `value > low - 1`: in float, low - 1 rounds back to low and low itself failed.
  if (!(std::trunc(value) >= low && value < high)) return std::nullopt;
  return static_cast<I>(value);
}

// The value when it is a whole number that fits in I.
template <std::integral I, std::floating_point F>
std::optional<I> exact_whole(F value) {
  if (std::trunc(value) != value) return std::nullopt;
  return truncate_to<I>(value);
}

}  // namespace td
