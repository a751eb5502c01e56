#pragma once
// Helpers for the runner's tests: temp folders, trace and log capture, running the executable.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/log_capture.h"
#include "support/trace_collector.h"

namespace app::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes `text` to `name` (folders made as needed) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
// Each line of a JSON-lines file, parsed; a line that is not JSON fails the test.
std::vector<nlohmann::json> read_trace(const std::filesystem::path& path);
// The messages of a trace's error log lines.
std::vector<std::string> trace_errors(const std::vector<nlohmann::json>& trace);
// The `pose` event written at real time `rt`; a failure and an empty object if there is none.
nlohmann::json pose_at(const std::vector<nlohmann::json>& trace, double rt);

// Keeps every trace event of an engine.
using TraceCapture = td::test::TraceCollector;

// Keeps the game's log lines (and keeps them off stderr) while alive.
using LogCapture = td::test::LogCapture;

struct RunResult {
  int exit_code = -1;
  std::string out, err;
};
// Runs the built towndrive with `args`; `env` is put before it (e.g. "env -u DISPLAY").
RunResult run_towndrive(const std::vector<std::string>& args, const std::string& env = "");
// Plays "GM_PLay" at `level` headless from `script`, on a fresh store and with no ad network (a
// shown advert would hold the game while the script's clock runs on); the run's trace. A run
// that does not end well fails the test.
std::vector<nlohmann::json> play_level(int level, const std::string& script);

// A behaviour with a field of every kind and a handler of every argument kind.
class Gauge : public td::Behaviour {
  TD_BEHAVIOUR(Gauge)
 public:
  struct Limits {
    int32_t low = 0, high = 10;
    void fields(td::Fields& f) {
      f("low", low);
      f("high", high);
    }
  };
  int32_t count = 0;
  float level = 0.5f;
  std::string label = "idle";
  bool lit = false;
  td::Vec3 offset{1, 2, 3};
  td::Ref<td::GameObject> target;
  td::Ref<Gauge> peer;
  std::vector<int32_t> steps;
  std::vector<td::Ref<td::GameObject>> marks;
  Limits limits;
  std::vector<bool> paused_log;  // on_application_pause calls, in order

  void fields(td::Fields& f) override {
    f("count", count);
    f("level", level);
    f("label", label);
    f("lit", lit);
    f("offset", offset);
    f("target", target);
    f("peer", peer);
    f("steps", steps);
    f("marks", marks);
    f("limits", limits);
    f.on("Bump", this, &Gauge::Bump);
    f.on("Add", this, &Gauge::Add);
    f.on("Scale", this, &Gauge::Scale);
    f.on("Rename", this, &Gauge::Rename);
    f.on("Light", this, &Gauge::Light);
    f.on("Fail", this, &Gauge::Fail);
  }
  void describe_state(nlohmann::json& j) const override { j["text"] = label; }
  void on_application_pause(bool paused) override { paused_log.push_back(paused); }

  void Bump() { ++count; }
  void Add(int32_t n) { count += n; }
  void Scale(float f) { level = f; }
  void Rename(const std::string& s) { label = s; }
  void Light(bool b) { lit = b; }
  void Fail() { throw std::runtime_error("boom"); }
};

}  // namespace app::test
