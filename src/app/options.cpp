#include "app/options.h"

#include <charconv>

namespace app {

std::string usage() {
  return "usage: towndrive [--headless --script FILE --trace FILE [--until SECONDS]]\n"
         "                 [--data-dir DIR] [--remote-config URL|FILE] [--app-version X.Y.Z]\n"
         "                 [--offline] [--ads KEY=VALUE,...] [--seed N] [--scene NAME]\n"
         "                 [--level N] [--vehicle I] [--assets DIR]\n";
}

namespace {
template <class T>
bool parse_number(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--script") {
      if (!next(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!next(o.trace)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!next(o.data_dir)) return std::nullopt;
    } else if (a == "--remote-config") {
      if (!next(o.remote_config)) return std::nullopt;
    } else if (a == "--app-version") {
      if (!next(o.app_version)) return std::nullopt;
    } else if (a == "--ads") {
      if (!next(o.ads)) return std::nullopt;
    } else if (a == "--scene") {
      if (!next(o.scene)) return std::nullopt;
    } else if (a == "--assets") {
      if (!next(o.assets)) return std::nullopt;
    } else if (a == "--until") {
      double d;
      if (!next(v)) return std::nullopt;
      if (!parse_number(v, d) || d < 0) {
        error = "--until needs a number of seconds, got '" + v + "'";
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
    } else if (a == "--help" || a == "-h") {
      error = "";
      return std::nullopt;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  if (o.headless && o.script.empty() && !o.until) {
    // A headless run needs an end: a script that quits, or --until.
    o.until = 60;
  }
  return o;
}

}  // namespace app
