#include "app/runner.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "app/commands.h"
#include "app/game_log.h"
#include "app/scene_start.h"
#include "app/script_parser.h"
#include "app/startup.h"
#include "app/trace_file.h"
#include "app/virtual_clock.h"
#include "platform/core/log.h"

namespace app {

namespace {

void complain(const std::string& message) {
  std::fprintf(stderr, "towndrive: %s\n", message.c_str());
}

// Last frame of the run: --until, else the frame of the script's last command.
uint64_t final_frame(const Options& o, const Script& script) {
  if (o.until) return last_frame_within(*o.until);
  return script.empty() ? 0 : first_frame_reaching(script.back().at);
}

// Runs frames, each preceded by the commands due at its real time, until `last` or a quit.
void run_frames(td::Engine& engine, const Script& script, uint64_t last) {
  CommandRunner commands(engine);
  size_t next = 0;
  bool quit = false;
  for (uint64_t k = 1; k <= last && !quit && !engine.quit_requested(); ++k) {
    size_t due_end = next;
    bool quit_due = false;
    for (; due_end < script.size() && first_frame_reaching(script[due_end].at) <= k; ++due_end)
      quit_due = quit_due || std::holds_alternative<Quit>(script[due_end].action);
    auto run_due = [&, due_end] {
      for (; next < due_end && !quit; ++next) quit = !commands.run(script[next]);
    };
    // Aim at k/60 itself so the clock never drifts from the frame count.
    double dt = frame_end_time(k) - engine.time().real_time;
    if (engine.suspended() || quit_due) {
      // No frame runs: the clock moves on, then the commands see it.
      engine.advance_real_time(dt);
      run_due();
    } else {
      // The frame's first work, so the commands carry its clock and frame number.
      engine.post([&, run_due] {
        run_due();
        commands.follow_player_car();
      });
      engine.frame(dt);
    }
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
    run_frames(engine, script, final_frame(o, script));
  } catch (const std::exception& e) {
    td::log_error(std::string("the run stopped: ") + e.what());
    code = 1;
  }
  if (code == 0) engine.trace({{"ev", "quit"}});
  // What the teardown logs or writes comes after the end of the trace.
  engine.set_trace(nullptr);
  return code;
}

}  // namespace app
