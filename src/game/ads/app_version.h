#pragma once
// Application versions as the update check reads them: two to four dot-separated non-negative
// integers (major.minor[.build[.revision]]). A missing build or revision is older than any
// present one, so 1.2 is older than 1.2.0.
#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct AppVersion {
  std::array<long long, 4> parts{-1, -1, -1, -1};  // -1: not given
  auto operator<=>(const AppVersion&) const = default;
};

// The version, or nullopt with `reason` saying what is wrong with the text.
std::optional<AppVersion> parse_app_version(std::string_view text, std::string& reason);

}  // namespace game
