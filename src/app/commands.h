#pragma once
// Carries out script commands on a running engine. A command that cannot be carried out (no
// such object, class or handler, a bad argument) is logged as an error, and so traced; the run
// goes on.
#include <span>
#include <string>

#include "app/module_seams.h"
#include "app/script.h"
#include "platform/core/engine.h"

namespace app {

class CommandRunner {
 public:
  explicit CommandRunner(td::Engine& engine) : engine_(engine) {}

  // The runner's one way in, once per frame: runs the commands due, in order, then lets a new
  // player car take the held inputs. False when a quit among them ends the run; the commands
  // after it do not run.
  bool run(std::span<const Command> due);
  // One command; false for quit.
  bool run(const Command& command);
  // A new player car (a scene reload, another vehicle) takes the held driving inputs once; the
  // game may change them after that.
  void follow_player_car();
  const DriveInput& held_drive() const { return drive_; }

  // One overload per command; `what` starts every message about it.
  void operator()(const Click& c, const std::string& what);
  void operator()(const Call& c, const std::string& what);
  void operator()(const Drive& d, const std::string& what);
  void operator()(const SetIndicator& s, const std::string& what);
  void operator()(const Slide& s, const std::string& what);
  void operator()(const Type& t, const std::string& what);
  void operator()(const SetBackground& b, const std::string& what);
  void operator()(const Autopilot& a, const std::string& what);
  void operator()(const Dump& d, const std::string& what);
  void operator()(const Pose& p, const std::string& what);
  void operator()(const Quit&, const std::string&) {}

 private:
  td::GameObject* live_object(const std::string& path, const std::string& what);
  void report(const Outcome& o, const std::string& what);
  // Script text in these is escaped before it reaches the log (and so the terminal).
  static void report_error(const std::string& message);
  static void report_warning(const std::string& message);

  td::Engine& engine_;
  DriveInput drive_;
  bool driving_ = false;        // a drive command has been given
  td::Ref<td::Behaviour> car_;  // the car last given the held inputs
};

}  // namespace app
