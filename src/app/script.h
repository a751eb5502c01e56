/*
 * Holds a parsed script as plain data: small structs for the commands, joined in a variant and
 * stamped with a time and a source line. The parser builds these values and their consumers can
 * visit the variant. Each alternative supplies name() for command_name and a defaulted equality,
 * so whole actions compare by value.
 */
#pragma once
// A headless script: timed commands, in the order they run.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

enum class Indicator { off, left, right, all };

struct Click {
  std::string path;
  const char* name() const { return "click"; }
  bool operator==(const Click&) const = default;
};
struct Call {
  std::string cls, handler;
  // Unset when the line gives no argument; a quoted empty text is still an argument and sets it.
  std::optional<std::string> arg;
  const char* name() const { return "call"; }
  bool operator==(const Call&) const = default;
};
// Only the inputs named on the line change; the others keep their held value.
struct Drive {
  // The parser admits -1 to 1 for throttle and steer, 0 to 1 for brake and handbrake.
  std::optional<float> throttle, steer, brake, handbrake;
  const char* name() const { return "drive"; }
  bool operator==(const Drive&) const = default;
};
struct SetIndicator {
  Indicator state;
  const char* name() const { return "indicator"; }
  bool operator==(const SetIndicator&) const = default;
};
struct Slide {
  std::string path;
  float value;
  const char* name() const { return "slider"; }
  bool operator==(const Slide&) const = default;
};
struct Type {
  std::string path, text;
  const char* name() const { return "type"; }
  bool operator==(const Type&) const = default;
};
struct SetBackground {
  bool background;
  // Two command words share this type, so the flag picks which one to report.
  const char* name() const { return background ? "background" : "foreground"; }
  bool operator==(const SetBackground&) const = default;
};
struct Autopilot {
  bool on;
  const char* name() const { return "autopilot"; }
  bool operator==(const Autopilot&) const = default;
};
struct Dump {
  std::string cls;
  const char* name() const { return "dump"; }
  bool operator==(const Dump&) const = default;
};
// target: "player" or an object path.
struct Pose {
  std::string target;
  const char* name() const { return "pose"; }
  bool operator==(const Pose&) const = default;
};
struct Quit {
  const char* name() const { return "quit"; }
  bool operator==(const Quit&) const = default;
};

using Action = std::variant<Click, Call, Drive, SetIndicator, Slide, Type, SetBackground, Autopilot,
                            Dump, Pose, Quit>;

struct Command {
  double at = 0;  // real seconds since launch
  int line = 0;   // in the script file, for messages
  Action action;
};

using Script = std::vector<Command>;

// A type added to Action needs a name() too, or this visit will not compile.
inline const char* command_name(const Action& a) {
  return std::visit([](const auto& c) { return c.name(); }, a);
}

}  // namespace app
