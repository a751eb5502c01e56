/*
 * Turns the argument list into Options in one pass from left to right. Each flag that takes a
 * value pulls it through `next`, which moves the loop on, and then checks it with one of the small
 * parsers. The first bad argument ends the parse with a message in `error`. A repeated flag
 * overwrites its earlier value, except that --ads adds to its map; rules that span several flags
 * are checked after the loop.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "app/virtual_clock.h"

namespace app {

std::string usage() {
  return "usage: towndrive [--headless] [--script FILE] [--trace FILE] [--until SECONDS]\n"
         "                 [--data-dir DIR] [--remote-config URL|FILE] [--app-version X.Y.Z]\n"
         "                 [--offline] [--ads KEY=VALUE,...] [--seed N] [--scene NAME]\n"
         "                 [--level N] [--vehicle I] [--assets DIR]\n"
         "       window:   [--fullscreen | --windowed | --screensize WxH] [--no-vsync] [--stats]\n"
         "                 [--screenshot FILE.png --at SECONDS [--quit-after-screenshot]]\n"
         "       towndrive --version | --help\n";
}

namespace {

// True only when the whole string is one number that fits T. from_chars skips no leading spaces
// and takes no plus sign, and the end check refuses leftovers: "12x" stops at the x and fails. An
// empty string fails too.
template <class T>
bool parse_number(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Dot-separated whole numbers: "1", "1.0", "1.0.6".
bool is_version(const std::string& s) {
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.') {
      // i is at least 1 here, since a leading dot was refused above. This catches "1..2".
      if (s[i - 1] == '.') return false;
    } else if (s[i] < '0' || s[i] > '9') {
      return false;
    }
  }
  return true;
}

// Splits at commas, then at the first '=' of each item: "a=1,b=x=y" gives a → "1" and b → "x=y". A
// value may be empty, a key may not, and a repeated key keeps its last value. Items before a bad
// one are already in `out` when this fails.
bool parse_ads(const std::string& s, std::map<std::string, std::string>& out, std::string& error) {
  size_t start = 0;
  // `<=` rather than `<`, so that a trailing comma yields an empty last item, which is refused:
  // for "a=1," start reaches 4, the size. An empty string is refused in the same way.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string item =
        s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0) {
      error = "--ads needs KEY=VALUE items separated by commas, got '" + item + "'";
      return false;
    }
    out[item.substr(0, eq)] = item.substr(eq + 1);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// "1280x720", within what a display can be.
bool parse_size(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  // Everything after the first x must be the height, so "1280x720x2" fails on "720x2".
  return parse_number(s.substr(0, x), w) && parse_number(s.substr(x + 1), h) && w >= 320 &&
         w <= 7680 && h >= 240 && h <= 4320;
}

// Flags whose value is kept as given.
std::string Options::*text_flag(const std::string& flag) {
  // Maps a flag to the member it fills; a null result means the flag is handled elsewhere. A new
  // flag that takes any text needs only an entry here and a line in usage().
  static constexpr std::pair<const char*, std::string Options::*> kTextFlags[] = {
      {"--script", &Options::script},     {"--trace", &Options::trace},
      {"--data-dir", &Options::data_dir}, {"--remote-config", &Options::remote_config},
      {"--scene", &Options::scene},       {"--assets", &Options::assets}};
  for (auto& [name, slot] : kTextFlags)
    if (flag == name) return slot;
  return nullptr;
}

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  o.assets = TD_ASSETS_DIR;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the value, whatever it looks like, even another flag. An
    // empty one counts as missing. `a` still refers to the flag after i moves on, so later
    // messages can name it.
    auto next = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (std::string Options::*text = text_flag(a)) {
      if (!next(o.*text)) return std::nullopt;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--quit-after-screenshot") {
      o.quit_after_screenshot = true;
    } else if (a == "--screenshot") {
      if (!next(o.screenshot)) return std::nullopt;
    } else if (a == "--screensize") {
      if (!next(v)) return std::nullopt;
      if (!parse_size(v, o.width, o.height)) {
        error = "--screensize needs WIDTHxHEIGHT from 320x240 to 7680x4320, got '" + v + "'";
        return std::nullopt;
      }
      // A window size implies a window; a later --fullscreen turns this back.
      o.fullscreen = false;
    } else if (a == "--at") {
      if (!next(v)) return std::nullopt;
      // from_chars also reads "nan" and "inf". NaN would pass both range comparisons, so it needs
      // the isfinite test.
      if (!parse_number(v, o.screenshot_at) || !std::isfinite(o.screenshot_at) ||
          o.screenshot_at < 0 || o.screenshot_at > 86400) {
        error = "--at needs a number of seconds from 0 to 86400, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--app-version") {
      if (!next(v)) return std::nullopt;
      if (!is_version(v)) {
        error = "--app-version needs a version like 1.0.6, got '" + v + "'";
        return std::nullopt;
      }
      o.app_version = v;
    } else if (a == "--ads") {
      if (!next(v) || !parse_ads(v, o.ads, error)) return std::nullopt;
    } else if (a == "--until") {
      double d;
      if (!next(v)) return std::nullopt;
      if (!parse_number(v, d) || !std::isfinite(d) || d < 0) {
        error = "--until needs a number of seconds, got '" + v + "'";
        return std::nullopt;
      }
      // Checked apart from the number itself, so the message can state which times the virtual
      // clock can reach.
      if (!reachable(d)) {
        error = "--until needs a time " + reachable_times() + ", got '" + v + "'";
        return std::nullopt;
      }
      o.until = d;
    } else if (a == "--seed") {
      if (!next(v)) return std::nullopt;
      if (!parse_number(v, o.seed)) {
        error = "--seed needs a whole number, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--level" || a == "--vehicle") {
      int n;
      if (!next(v)) return std::nullopt;
      if (!parse_number(v, n) || n < 0) {
        error = a + " needs a number 0 or above, got '" + v + "'";
        return std::nullopt;
      }
      (a == "--level" ? o.level : o.vehicle) = n;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // Waits for the end of the loop because the two flags may come in either order.
  if (o.quit_after_screenshot && o.screenshot.empty()) {
    error = "--quit-after-screenshot needs --screenshot FILE";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
