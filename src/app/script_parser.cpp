/*
 * Turns script text into timed commands and stops at the first fault. load_script reads the file
 * under a size cap and passes its text to parse_script, which cuts it into lines, has split_line
 * make the words, checks the time and gives the rest to parse_action. Helpers signal a bad line
 * with fail, knowing nothing of its position; parse_script catches that and rethrows it as a
 * ScriptError with the file and line number.
 */
#include "app/script_parser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/script_tokens.h"
#include "app/virtual_clock.h"

namespace app {

namespace {

// Thrown inside a line; the caller adds the file and line number.
struct LineError {
  std::string what;
};

[[noreturn]] void fail(std::string what) {
  throw LineError{std::move(what)};
}

std::optional<double> to_number(const std::string& s) {
  double d;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole word must be a number: from_chars stops at the x in 1.5x, so r.ptr falls short of
  // the end. It also reads inf and nan, which isfinite turns away.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Holds a command's name and the words after it. The accessors do not check the index, so the
// count has to be settled first, by expect_count or a test of args().
class Line {
 public:
  Line(std::string name, std::vector<Token> args)
      : name_(std::move(name)), args_(std::move(args)) {}

  void expect_count(size_t n, const char* what) const {
    if (args_.size() < n) fail(name_ + " needs " + what);
    if (args_.size() > n)
      fail(name_ + " takes only " + what + ", got extra '" + args_[n].text + "'");
  }
  const std::string& arg(size_t i) const { return args_[i].text; }
  const std::vector<Token>& args() const { return args_; }
  const std::string& name() const { return name_; }

  float number(size_t i, const char* what) const {
    auto d = to_number(arg(i));
    if (!d) fail(name_ + " needs " + what + " as a number, got '" + arg(i) + "'");
    // Casting a double beyond float's range is undefined, so 1e39, a finite double, has to stop
    // here.
    if (std::fabs(*d) > std::numeric_limits<float>::max())
      fail(name_ + " needs " + what + " within a float's range, got '" + arg(i) + "'");
    return static_cast<float>(*d);
  }
  template <class E, size_t N>
  E choice(size_t i, const std::pair<const char*, E> (&options)[N]) const {
    // Collects the words already tried; the list is complete only when none matched, which is when
    // the message needs it.
    std::string names;
    for (auto& [word, value] : options) {
      if (arg(i) == word) return value;
      names += names.empty() ? word : std::string(" | ") + word;
    }
    fail(name_ + " needs one of " + names + ", got '" + arg(i) + "'");
  }

 private:
  std::string name_;
  std::vector<Token> args_;
};

Drive parse_drive(const Line& l) {
  if (l.args().empty()) fail("drive needs at least one of throttle=, steer=, brake=, handbrake=");
  Drive d;
  struct Input {
    const char* key;
    // Points to the Drive member this key fills, so one loop can serve all four inputs.
    std::optional<float> Drive::*slot;
    float lo, hi;
  };
  static constexpr Input kInputs[] = {{"throttle", &Drive::throttle, -1, 1},
                                      {"steer", &Drive::steer, -1, 1},
                                      {"brake", &Drive::brake, 0, 1},
                                      {"handbrake", &Drive::handbrake, 0, 1}};
  for (const Token& t : l.args()) {
    // Cuts at the first equals sign: steer=0.5=1 gives the value 0.5=1, which then fails as a
    // number.
    size_t eq = t.text.find('=');
    if (eq == std::string::npos) fail("drive needs key=value, got '" + t.text + "'");
    std::string key = t.text.substr(0, eq), value = t.text.substr(eq + 1);
    const Input* in = nullptr;
    for (const Input& i : kInputs)
      if (key == i.key) in = &i;
    if (!in) fail("drive has no input '" + key + "' (throttle, steer, brake, handbrake)");
    // Tests presence, not value, so brake=0 brake=1 is refused as well.
    if (d.*(in->slot)) fail("drive sets " + key + " twice");
    auto v = to_number(value);
    if (!v) fail("drive needs " + key + " as a number, got '" + value + "'");
    // Compared as doubles before narrowing, so a value just over 1 cannot round down into range.
    if (*v < in->lo || *v > in->hi) {
      std::ostringstream range;
      range << in->lo << " to " << in->hi;
      fail("drive " + key + " must be " + range.str() + ", got " + value);
    }
    d.*(in->slot) = static_cast<float>(*v);
  }
  return d;
}

Call parse_call(const Line& l) {
  if (l.args().empty()) fail("call needs Class.Handler");
  if (l.args().size() > 2)
    fail("call takes one argument at most (quote text with spaces), got extra '" + l.arg(2) + "'");
  const std::string& target = l.arg(0);
  size_t dot = target.find('.');
  // Exactly one dot with text on both sides: Car.Stop passes, while .Stop, Car. and Car.Stop.Now
  // do not.
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size() ||
      target.find('.', dot + 1) != std::string::npos)
    fail("call needs Class.Handler, got '" + target + "'");
  Call c{target.substr(0, dot), target.substr(dot + 1), std::nullopt};
  if (l.args().size() == 2) c.arg = l.arg(1);
  return c;
}

Action parse_action(const Line& l) {
  const std::string& n = l.name();
  if (n == "click") {
    l.expect_count(1, "an object path");
    return Click{l.arg(0)};
  }
  if (n == "call") return parse_call(l);
  if (n == "drive") return parse_drive(l);
  if (n == "indicator") {
    l.expect_count(1, "off, left, right or all");
    static constexpr std::pair<const char*, Indicator> kStates[] = {{"off", Indicator::off},
                                                                    {"left", Indicator::left},
                                                                    {"right", Indicator::right},
                                                                    {"all", Indicator::all}};
    return SetIndicator{l.choice(0, kStates)};
  }
  if (n == "slider") {
    l.expect_count(2, "an object path and a value");
    return Slide{l.arg(0), l.number(1, "the value")};
  }
  if (n == "type") {
    l.expect_count(2, "an object path and the text");
    return Type{l.arg(0), l.arg(1)};
  }
  if (n == "background" || n == "foreground") {
    l.expect_count(0, "no arguments");
    return SetBackground{n == "background"};
  }
  if (n == "autopilot") {
    l.expect_count(1, "on or off");
    static constexpr std::pair<const char*, bool> kStates[] = {{"on", true}, {"off", false}};
    return Autopilot{l.choice(0, kStates)};
  }
  if (n == "dump") {
    l.expect_count(1, "a behaviour class");
    return Dump{l.arg(0)};
  }
  if (n == "pose") {
    l.expect_count(1, "player or an object path");
    return Pose{l.arg(0)};
  }
  if (n == "quit") {
    l.expect_count(0, "no arguments");
    return Quit{};
  }
  fail("unknown command '" + n + "'");
}

}  // namespace

Script parse_script(std::string_view text, const std::string& file) {
  Script script;
  int number = 0;
  double last = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
    // Steps over the newline; a last line without one ends the loop, and a final newline adds no
    // empty line.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    try {
      std::vector<Token> tokens;
      std::string error;
      if (!split_line(raw, tokens, error)) fail(error);
      // Blank and comment-only lines are skipped after being counted, so reported numbers match
      // the file.
      if (tokens.empty()) continue;
      if (tokens[0].text != "at" || tokens[0].quoted)
        fail("a line must start with 'at <seconds>', got '" + tokens[0].text + "'");
      if (tokens.size() < 2) fail("'at' needs a time in seconds");
      auto at = to_number(tokens[1].text);
      if (!at || !reachable(*at))
        fail("'at' needs a time " + reachable_times() + ", got '" + tokens[1].text + "'");
      // Equal times pass, so several commands may share one and stay in file order; 2 followed by
      // 1.5 is refused.
      if (*at < last) {
        std::ostringstream m;
        m << "time " << tokens[1].text << " goes back before the line above (" << last << ")";
        fail(m.str());
      }
      if (tokens.size() < 3) fail("a command must follow the time");
      if (tokens[2].quoted) fail("a command name cannot be quoted");
      // Drops the at, the time and the name, so argument 0 is the first word after the command.
      Line line(tokens[2].text, std::vector<Token>(tokens.begin() + 3, tokens.end()));
      script.push_back({*at, number, parse_action(line)});
      last = *at;
    } catch (const LineError& e) {
      throw ScriptError(file, number, e.what);
    }
  }
  return script;
}

Script load_script(const std::filesystem::path& path) {
  auto refuse = [&](const std::string& why) { throw ScriptError(path.string(), 0, why); };
  // A folder opens as a stream on Linux and reads as nothing: an empty script, not an error.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) refuse("is a folder, not a script");
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse("cannot open the script");
  std::string text;
  char buf[1 << 16];
  // The last, short read sets the fail bit yet still delivers bytes, hence the gcount test. A
  // 70000-byte file comes as 65536 and then 4464; the next read gets none and ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (text.size() + static_cast<size_t>(in.gcount()) > kMaxScriptBytes)
      refuse("the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    text.append(buf, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets only eof and fail; bad means the read itself broke, and a partial script
  // must not run.
  if (in.bad()) refuse("cannot read the script");
  return parse_script(text, path.string());
}

}  // namespace app
