#pragma once
// The remote configuration service, one per engine: defaults, a fetch of the remote document
// (on the service's worker thread), activation, typed reads and the last fetch's status and
// time. Activated values are kept in the data folder and are in force from the next run's start.
//
// Completions of check_dependencies() and fetch() run on the worker thread; activate() hands
// its completion to the main thread. Reads and writes of the values are safe from any thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/remote/remote_document.h"

namespace td::remote {

enum class DependencyStatus { available, unavailable_other };
const char* status_name(DependencyStatus s);  // "Available", "UnavailableOther"

enum class FetchStatus { no_fetch_yet, success, failure };
const char* status_name(FetchStatus s);  // "NoFetchYet", "Success", "Failure"

struct Settings {
  std::string source;                  // http(s) address or file; empty: the bundled document
  std::filesystem::path bundled;       // the document that ships with the game
  std::filesystem::path keep_file;     // activated values for the next run; empty: not kept
  double timeout = 5;                  // seconds, 0.05..60, for connecting and for each read
  bool offline = false;                // no network: every fetch fails
  bool dependencies_available = true;  // false: the dependency check reports UnavailableOther
  // Headless runs: worker completions happen at fixed points of the virtual clock (the main
  // thread waits for them there), so two runs leave the same trace.
  bool lockstep = false;
};

class Service final : public EngineSystem {
 public:
  explicit Service(Engine& engine);
  ~Service() override;  // waits for the worker; at most one fetch timeout

  // Main thread, before the first request. Loads the values kept by the last run. Until then
  // (an engine nobody set up, as in most tests) the service is not there: the dependency check
  // never answers, so nothing is fetched and nobody's values change.
  void configure(Settings s);
  bool in_service() const { return in_service_; }
  const Settings& settings() const { return settings_; }

  void check_dependencies(std::function<void(DependencyStatus)> done);
  void set_defaults(Values defaults);
  // Fetches unless the last successful fetch is younger than `cache_age` seconds.
  void fetch(double cache_age, std::function<void()> done);
  // Puts the fetched values in force; `done` (on the main thread) learns whether any were new.
  void activate(std::function<void(bool activated)> done = {});

  double get_double(std::string_view name) const;
  std::string get_string(std::string_view name) const;
  bool get_bool(std::string_view name) const;

  FetchStatus last_fetch_status() const;
  std::chrono::system_clock::time_point last_fetch_time() const;

  // Lines from the worker reach the game log through the main thread.
  void log_later(LogLevel level, std::string message);

  // Tests: true once no task is queued or running.
  bool idle() const;

  void frame_begin() override;

 private:
  struct Task {
    std::function<void()> io;          // the work (no game state touched)
    std::function<void()> completion;  // the caller's continuation
    double due = 0;                    // lockstep: real time at which the completion runs
    uint64_t seq = 0;
  };
  void submit(std::function<void()> io, std::function<void()> completion);
  void worker_loop();
  bool lookup(std::string_view name, Value& out) const;
  void keep_active() const;
  // Callers hold the mutex.
  std::chrono::system_clock::time_point clock_now() const;

  Engine& engine_;
  Settings settings_;
  bool in_service_ = false;

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  Values defaults_, fetched_, active_;
  bool fetched_pending_ = false;
  FetchStatus last_status_ = FetchStatus::no_fetch_yet;
  std::chrono::system_clock::time_point last_time_{};
  std::chrono::system_clock::time_point last_success_{};

  std::deque<Task> queue_;
  uint64_t next_seq_ = 1;
  uint64_t running_seq_ = 0;  // the task the worker is on, 0 when none
  double running_due_ = 0;
  uint64_t done_seq_ = 0;
  bool task_ready_ = false;  // lockstep: the running task's work is done
  bool task_go_ = false;     // lockstep: the main thread lets its completion run
  bool stopping_ = false;
  double now_ = 0;  // real time as the main thread last saw it
  std::thread worker_;
};

// The engine's service, added on first use (bundled document none, nothing kept).
Service& service(Engine& engine);

}  // namespace td::remote
