#include "app/runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/commands.h"
#include "app/game_log.h"
#include "app/printable.h"
#include "app/scene_start.h"
#include "app/script_parser.h"
#include "app/startup.h"
#include "app/trace_file.h"
#include "app/virtual_clock.h"
#include "platform/core/log.h"

namespace app {

namespace {

void complain(const std::string& message) {
  std::fprintf(stderr, "towndrive: %s\n", printable(message).c_str());
}

// Last frame of the run: --until, else the frame of the script's last command.
uint64_t final_frame(const Options& o, const Script& script) {
  if (o.until) return last_frame_within(*o.until);
  return script.empty() ? 0 : first_frame_reaching(script.back().at);
}

// The commands due by frame k, from `next` on.
std::span<const Command> due_by(const Script& script, size_t next, uint64_t k) {
  size_t end = next;
  while (end < script.size() && first_frame_reaching(script[end].at) <= k) ++end;
  return std::span(script).subspan(next, end - next);
}

bool has_quit(std::span<const Command> commands) {
  return std::ranges::any_of(
      commands, [](const Command& c) { return std::holds_alternative<Quit>(c.action); });
}

// Runs frames, each preceded by the commands due at its real time, until `last` or a quit.
// A trace that can no longer be written ends the run: what it would have shown is lost.
void run_frames(td::Engine& engine, const Script& script, uint64_t last, const TraceFile* trace) {
  struct Step {
    CommandRunner commands;
    std::span<const Command> due;
    bool quit = false;
    void play() { quit = !commands.run(due); }
  } step{CommandRunner(engine), {}};
  size_t next = 0;
  for (uint64_t k = 1; k <= last && !step.quit && !engine.quit_requested(); ++k) {
    step.due = due_by(script, next, k);
    next += step.due.size();
    // Aim at k/60 itself so the clock never drifts from the frame count.
    double dt = frame_end_time(k) - engine.time().real_time;
    if (engine.suspended() || has_quit(step.due)) {
      // No frame runs: the clock moves on, then the commands see it.
      engine.advance_real_time(dt);
      step.play();
    } else {
      // The frame's first work, so the commands carry its clock and frame number.
      engine.post([&step] { step.play(); });
      engine.frame(dt);
    }
    if (trace && !trace->ok()) throw std::runtime_error("the trace cannot be written");
  }
}

}  // namespace

int run_headless(const Options& o) {
  // A bad script must stop the run before anything of it happens.
  Script script;
  if (!o.script.empty()) {
    try {
      script = load_script(o.script);
    } catch (const ScriptError& e) {
      complain(e.what());
      return 2;
    }
  }
  std::unique_ptr<TraceFile> trace;
  if (!o.trace.empty()) {
    std::string error;
    trace = TraceFile::open(o.trace, error);
    if (!trace) {
      complain(error);
      return 1;
    }
  }

  td::Engine engine;
  engine.set_trace(trace.get());
  const std::filesystem::path data_dir = data_dir_of(o);
  GameLog logs(engine, data_dir.empty() ? data_dir : log_file(data_dir));
  try {
    prepare_engine(engine, o, data_dir);
    load_first_scene(engine, o.scene);
  } catch (const StartupError& e) {
    complain(e.what());
    if (e.exit_code() == 2) std::fputs(usage().c_str(), stderr);
    return e.exit_code();
  } catch (const std::exception& e) {
    complain(e.what());
    return 1;
  }

  int code = 0;
  try {
    run_frames(engine, script, final_frame(o, script), trace.get());
  } catch (const std::exception& e) {
    td::log_error(std::string("the run stopped: ") + e.what());
    code = 1;
  }
  if (code == 0) engine.trace({{"ev", "quit"}});
  if (code == 0 && trace && !trace->ok()) {
    complain("the run ended, but its trace is incomplete");
    code = 1;
  }
  // What the teardown logs or writes comes after the end of the trace.
  engine.set_trace(nullptr);
  return code;
}

}  // namespace app
