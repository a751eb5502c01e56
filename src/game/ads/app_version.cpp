/*
 * Turns dotted version text into four comparable numbers, walking it one component at a time and
 * stopping at the first error with a reason. Components not given stay at -1.
 */
#include "game/ads/app_version.h"

#include <charconv>

namespace game {

namespace {
// Larger components are not versions but mistakes.
constexpr long long kMaxComponent = 2147483647;
}  // namespace

std::optional<AppVersion> parse_app_version(std::string_view text, std::string& reason) {
  if (text.empty()) {
    reason = "the version text is empty";
    return std::nullopt;
  }
  AppVersion v;
  size_t count = 0;
  size_t pos = 0;
  while (true) {
    size_t dot = text.find('.', pos);
    std::string_view part = text.substr(pos, dot == std::string_view::npos ? dot : dot - pos);
    // Tested before parsing, so a fifth component never reaches the write into parts.
    if (count == v.parts.size()) {
      reason = "'" + std::string(text) + "' has more than four components";
      return std::nullopt;
    }
    long long n = -1;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // Parsing must use up the whole component: "2b" stops at the b and is refused. A trailing dot,
    // as in "1.", leaves an empty component and fails too.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || n < 0 ||
        n > kMaxComponent) {
      reason = "'" + std::string(text) + "': component " + std::to_string(count + 1) + " ('" +
               std::string(part) + "') is not a non-negative integer";
      return std::nullopt;
    }
    v.parts[count++] = n;
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (count < 2) {
    reason = "'" + std::string(text) + "' needs at least two components (major.minor)";
    return std::nullopt;
  }
  return v;
}

}  // namespace game
