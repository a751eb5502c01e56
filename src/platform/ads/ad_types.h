#pragma once
// What the simulated advertising network deals in: formats, banner sizes and positions, ad
// requests, errors, rewards and the published test units.
#include <map>
#include <string>
#include <vector>

namespace td::ads {

enum class Format { banner, interstitial, app_open, rewarded, rewarded_interstitial };
const char* format_name(Format f);

// One test unit per format: always fills, pays nothing real.
const char* test_unit(Format f);

// Banner sizes in density-independent pixels. Adaptive and smart banners take their width
// from the screen (or the width asked for) and a height that suits it.
struct BannerSize {
  enum class Kind { fixed, adaptive, smart };
  Kind kind = Kind::fixed;
  int width = 320;  // dp, 1..4096
  int height = 50;  // dp, 1..4096; adaptive and smart: worked out from the width
  static BannerSize standard() { return {Kind::fixed, 320, 50}; }
  static BannerSize medium_rectangle() { return {Kind::fixed, 300, 250}; }
  // Anchored adaptive banner for the current orientation; width <= 0: the full screen width.
  static BannerSize adaptive(int width = 0) { return {Kind::adaptive, width, 0}; }
  static BannerSize smart() { return {Kind::smart, 0, 0}; }
};

enum class Position { top, bottom, top_left, top_right, bottom_left, bottom_right, center };
const char* position_name(Position p);

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};
// An amount as the game prints it: 1, 2.5.
std::string amount_text(double amount);

// Handles the network hands out; 0 is none. A destroyed advert's handle reads as gone.
struct AdHandle {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AdHandle&) const = default;
};
struct BannerHandle {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const BannerHandle&) const = default;
};

}  // namespace td::ads
