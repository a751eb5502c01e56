/*
 * Carries out parsed script commands against the running engine: each batch of due commands goes
 * through run, which sends every action except Quit to the operator() overload for its type. Those
 * overloads look up their target by path, class or player car, act on it, and pass any Outcome to
 * report, which turns it into a log line. Drive inputs outlive their command: drive_, driving_ and
 * car_ hold them between batches so they can be sent again when the player car changes or the
 * autopilot lets go.
 */
#include "app/commands.h"

#include "app/inspect.h"
#include "app/printable.h"
#include "platform/core/log.h"

namespace app {

void CommandRunner::report_error(const std::string& message) {
  td::log_error(printable(message));
}
void CommandRunner::report_warning(const std::string& message) {
  td::log_warning(printable(message));
}

// Quit ends the batch at once: later commands in it are dropped and the car is not followed. An
// empty batch still follows the car, so held inputs reach a new one even when no command is due.
bool CommandRunner::run(std::span<const Command> due) {
  for (const Command& c : due)
    if (!run(c)) return false;
  follow_player_car();
  return true;
}

// False means Quit and nothing else. A command that fails or throws is logged and still returns
// true, so the script carries on.
bool CommandRunner::run(const Command& command) {
  if (std::holds_alternative<Quit>(command.action)) return false;
  std::string what =
      "script line " + std::to_string(command.line) + ": " + command_name(command.action);
  try {
    std::visit([&](const auto& a) { (*this)(a, what); }, command.action);
  } catch (const std::exception& e) {
    report_error(what + ": " + e.what());
  }
  return true;
}

void CommandRunner::report(const Outcome& o, const std::string& what) {
  switch (o.effect) {
    case Effect::done:
      break;
    case Effect::refused:
      report_error(what + ": " + o.why);
      break;
    case Effect::unavailable:
      report_warning(what + " has no effect yet: " + o.why);
      break;
  }
}

// Null means the error is already logged, so callers just skip their action.
td::GameObject* CommandRunner::live_object(const std::string& path, const std::string& what) {
  td::GameObject* o = engine_.find(path);
  if (!o) {
    report_error(what + ": no object at '" + path + "'");
    return nullptr;
  }
  if (!o->active_in_hierarchy()) {
    report_error(what + ": '" + path + "' is not active");
    return nullptr;
  }
  return o;
}

void CommandRunner::operator()(const Click& c, const std::string& what) {
  if (td::GameObject* o = live_object(c.path, what)) report(press(*o), what + " " + c.path);
}

void CommandRunner::operator()(const Call& c, const std::string& what) {
  std::string name = what + " " + c.cls + "." + c.handler;
  td::Behaviour* b = engine_.find_behaviour(c.cls);
  if (!b) {
    report_error(name + ": no behaviour of class '" + c.cls + "'");
    return;
  }
  auto h = b->find_handler(c.handler);
  if (!h) {
    report_error(name + ": " + c.cls + " has no handler '" + c.handler + "'");
    return;
  }
  // An argument must be present exactly when the handler takes one; either mismatch is refused
  // before the call.
  if (h.kind == td::ArgKind::none && c.arg) {
    report_error(name + ": the handler takes no argument, got '" + *c.arg + "'");
    return;
  }
  if (h.kind != td::ArgKind::none && !c.arg) {
    report_error(name + ": the handler needs " + td::arg_kind_name(h.kind));
    return;
  }
  if (std::string error =
          td::call_handler(*b, h, c.arg ? td::Arg(*c.arg) : td::Arg(), name.c_str());
      !error.empty())
    report_error(name + ": " + error);
}

void CommandRunner::operator()(const Drive& d, const std::string& what) {
  if (d.throttle) drive_.throttle = *d.throttle;
  if (d.steer) drive_.steer = *d.steer;
  if (d.brake) drive_.brake = *d.brake;
  if (d.handbrake) drive_.handbrake = *d.handbrake;
  // Set before the car lookup, so that inputs given with no car yet are sent by follow_player_car
  // once one appears.
  driving_ = true;
  car_ = player_car(engine_);
  if (!car_) {
    report_warning(what + ": no player car yet; the inputs wait for one");
    return;
  }
  report(drive(engine_, drive_), what);
}

void CommandRunner::follow_player_car() {
  if (!driving_) return;
  td::Behaviour* car = player_car(engine_);
  if (!car || car == car_.get()) return;
  // Stored before driving, so a refusal is reported once per car and not after every batch.
  car_ = car;
  report(drive(engine_, drive_), "held drive");
}

void CommandRunner::operator()(const SetIndicator& s, const std::string& what) {
  report(set_indicator(engine_, s.state), what);
}

void CommandRunner::operator()(const Slide& s, const std::string& what) {
  if (td::GameObject* o = live_object(s.path, what))
    report(move_slider(*o, s.value), what + " " + s.path);
}

void CommandRunner::operator()(const Type& t, const std::string& what) {
  if (td::GameObject* o = live_object(t.path, what))
    report(type_text(*o, t.text), what + " " + t.path);
}

void CommandRunner::operator()(const SetBackground& b, const std::string&) {
  engine_.set_background(b.background);
}

void CommandRunner::operator()(const Autopilot& a, const std::string& what) {
  Outcome o = set_autopilot(engine_, a.on);
  report(o, what);
  // The computer driver lets go of the controls; the script's held inputs take them back.
  if (!a.on && o.effect == Effect::done && driving_) report(drive(engine_, drive_), what);
}

void CommandRunner::operator()(const Dump& d, const std::string& what) {
  td::Behaviour* b = engine_.find_behaviour(d.cls);
  if (!b) {
    report_error(what + " " + d.cls + ": no behaviour of class '" + d.cls + "'");
    return;
  }
  engine_.trace(dump_event(*b));
}

void CommandRunner::operator()(const Pose& p, const std::string& what) {
  td::GameObject* o = nullptr;
  // The word player is taken before any path lookup, so an object at that path cannot be named
  // here.
  if (p.target == "player") {
    // The same car that drive, indicator and autopilot reach.
    td::Behaviour* car = player_car(engine_);
    if (!car) {
      report_error(what + " player: " + kNoPlayerCar);
      return;
    }
    o = &car->game_object();
  } else {
    o = engine_.find(p.target);
    if (!o) {
      report_error(what + ": no object at '" + p.target + "'");
      return;
    }
  }
  // An object with no body velocity is traced with zero velocity.
  engine_.trace(pose_event(*o, body_velocity(*o).value_or(td::Vec3{})));
}

}  // namespace app
