/*
 * Fetches a document of values on one worker thread, holds it until it is activated, and answers
 * typed reads from the active values first and the defaults second. Requests pass through submit
 * into a queue; worker_loop takes them in order and runs each task's work, then its completion,
 * with the mutex released. In lockstep, frame_begin on the main thread decides when a completion
 * may run and waits for it to end. The mutex guards the values, the fetch status and the queue.
 */
#include "platform/remote/remote_config.h"

#include <fstream>
#include <sstream>

#include "platform/remote/remote_fetch.h"

namespace td::remote {

namespace {
// Lockstep: a worker completion runs this long (real seconds) after its request.
constexpr double kLockstepDelay = 0.1;

bool read_file(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream buf;
  buf << in.rdbuf();
  out = buf.str();
  return true;
}
}  // namespace

const char* status_name(DependencyStatus s) {
  return s == DependencyStatus::available ? "Available" : "UnavailableOther";
}

const char* status_name(FetchStatus s) {
  switch (s) {
    case FetchStatus::no_fetch_yet:
      return "NoFetchYet";
    case FetchStatus::success:
      return "Success";
    case FetchStatus::failure:
      return "Failure";
  }
  return "Failure";
}

Service::Service(Engine& engine) : engine_(engine) {}

std::chrono::system_clock::time_point Service::clock_now() const {
  if (!settings_.lockstep) return std::chrono::system_clock::now();
  // Headless runs stamp fetches on the virtual clock, counted from the epoch.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(now_)));
}

Service::~Service() {
  {
    // Set under the mutex, so the worker cannot miss it between testing its condition and falling
    // asleep. Tasks still queued are dropped.
    std::lock_guard l(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  // The worker uses this object's members, so it must end before they go. It was never started if
  // nothing was submitted.
  if (worker_.joinable()) worker_.join();
}

void Service::configure(Settings s) {
  settings_ = std::move(s);
  in_service_ = true;
  if (settings_.keep_file.empty()) return;
  std::error_code ec;
  // With an error code this does not throw; a missing file is normal on a first run and passes
  // silently.
  if (!std::filesystem::exists(settings_.keep_file, ec)) return;
  std::string text, error;
  Values kept;
  // Parsed into a local, so a document that fails halfway never reaches the active values.
  if (!read_file(settings_.keep_file, text) || !parse_document(text, kept, error)) {
    log_warning("remote configuration: ignoring the values kept in '" +
                settings_.keep_file.string() + "': " + (error.empty() ? "unreadable" : error));
    return;
  }
  std::lock_guard l(mutex_);
  active_ = std::move(kept);
}

void Service::log_later(LogLevel level, std::string message) {
  engine_.post([level, message = std::move(message)] { log(level, message); });
}

void Service::submit(std::function<void()> io, std::function<void()> completion) {
  std::lock_guard l(mutex_);
  if (stopping_) return;
  // The due time counts from the last frame's time, not from the wall clock: a request in a frame
  // at 2.0 s is due at 2.1 s, however fast the worker is.
  queue_.push_back({std::move(io), std::move(completion), now_ + kLockstepDelay, next_seq_++});
  if (!worker_.joinable()) worker_ = std::thread(&Service::worker_loop, this);
  // The worker and the main thread wait on the same condition variable for different things, so
  // all are woken.
  cv_.notify_all();
}

void Service::worker_loop() {
  std::unique_lock l(mutex_);
  for (;;) {
    cv_.wait(l, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Task t = std::move(queue_.front());
    queue_.pop_front();
    // Marked under the same lock that removed the task, so idle() never sees it as neither queued
    // nor running.
    running_seq_ = t.seq;
    running_due_ = t.due;
    task_ready_ = false;
    task_go_ = false;
    // The work may last a whole timeout and takes the mutex itself, so holding it here would
    // deadlock.
    l.unlock();
    if (t.io) t.io();
    l.lock();
    if (settings_.lockstep) {
      // Lockstep handshake: announce that the work is done, then hold the completion back until
      // frame_begin gives the word.
      task_ready_ = true;
      cv_.notify_all();
      cv_.wait(l, [&] { return stopping_ || task_go_; });
      if (stopping_) return;
    }
    // A completion may call back into the service, for example to start a fetch or read values,
    // and those calls lock the mutex.
    l.unlock();
    if (t.completion) t.completion();
    l.lock();
    running_seq_ = 0;
    done_seq_ = t.seq;
    cv_.notify_all();
  }
}

// Takes the frame's time and, in lockstep, completes every task due by then, one after another in
// queue order. A task due at 2.1 s is passed over at 2.05 s and completed by the first frame at or
// after 2.1 s.
void Service::frame_begin() {
  std::unique_lock l(mutex_);
  now_ = engine_.time().real_time;
  if (!settings_.lockstep) return;
  for (;;) {
    // The oldest task not yet complete, if it is due.
    uint64_t target = 0;
    // The worker may or may not have picked the task up yet. Both branches name the same task, so
    // that race does not show in the result; the 1e-9 absorbs rounding.
    if (running_seq_ && running_due_ <= now_ + 1e-9)
      target = running_seq_;
    else if (!running_seq_ && !queue_.empty() && queue_.front().due <= now_ + 1e-9)
      target = queue_.front().seq;
    if (!target) return;
    // The sequence test matters because task_ready_ stays set from the previous task until the
    // worker takes the next.
    cv_.wait(l, [&] { return stopping_ || (running_seq_ == target && task_ready_); });
    if (stopping_) return;
    task_go_ = true;
    cv_.notify_all();
    cv_.wait(l, [&] { return stopping_ || done_seq_ >= target; });
  }
}

bool Service::idle() const {
  std::lock_guard l(mutex_);
  return queue_.empty() && running_seq_ == 0;
}

void Service::check_dependencies(std::function<void(DependencyStatus)> done) {
  if (!in_service_) return;
  DependencyStatus status = settings_.dependencies_available ? DependencyStatus::available
                                                             : DependencyStatus::unavailable_other;
  // Queued even though the answer is already known, so it arrives on the worker and in order with
  // other requests.
  submit({}, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void Service::set_defaults(Values defaults) {
  std::lock_guard l(mutex_);
  defaults_ = std::move(defaults);
}

void Service::fetch(double cache_age, std::function<void()> done) {
  std::string source = settings_.source.empty() ? settings_.bundled.string() : settings_.source;
  FetchLimits limits{settings_.timeout, kMaxDocumentBytes};
  bool offline = settings_.offline;
  // Shared because the work writes the error and the completion, a separate function, reads it
  // later.
  auto error = std::make_shared<std::string>();
  auto io = [this, source, limits, offline, cache_age, error] {
    {
      std::lock_guard l(mutex_);
      auto age = clock_now() - last_success_;
      // A failure since the last success forces a new fetch, however young that success is.
      // Skipping leaves the error empty and the status and time unchanged, and the completion
      // still runs.
      if (cache_age > 0 && last_status_ == FetchStatus::success &&
          age < std::chrono::duration<double>(cache_age))
        return;  // the cached document is young enough
    }
    std::string body;
    Values values;
    bool ok = false;
    if (offline)
      *error = "no network";
    else if (source.empty())
      *error = "no document to fetch (no source and no bundled document)";
    else
      ok = fetch_source(source, limits, body, *error) && parse_document(body, values, *error);
    std::lock_guard l(mutex_);
    // Failures move this time too, but not last_success_, and they leave an earlier document still
    // waiting for activation in place.
    last_time_ = clock_now();
    if (ok) {
      fetched_ = std::move(values);
      fetched_pending_ = true;
      last_status_ = FetchStatus::success;
      last_success_ = last_time_;
    } else {
      last_status_ = FetchStatus::failure;
    }
  };
  // The failure is reported with the completion, so it lands at the same point in every run.
  auto completion = [this, source, error, done = std::move(done)] {
    if (!error->empty())
      log_later(LogLevel::error,
                "remote configuration: fetch from '" + source + "' failed: " + *error);
    if (done) done();
  };
  submit(std::move(io), std::move(completion));
}

void Service::activate(std::function<void(bool)> done) {
  bool activated = false;
  {
    std::lock_guard l(mutex_);
    if (fetched_pending_) {
      active_ = fetched_;
      // A second activation reports false until another fetch succeeds.
      fetched_pending_ = false;
      activated = true;
    }
  }
  // Called after the lock is released, because keep_active takes it again.
  if (activated) keep_active();
  if (done) engine_.post([done = std::move(done), activated] { done(activated); });
}

void Service::keep_active() const {
  if (settings_.keep_file.empty()) return;
  std::string text;
  {
    std::lock_guard l(mutex_);
    // Only the text is made under the lock, so readers do not wait for the disk.
    text = write_document(active_);
  }
  // Written aside and renamed, so a crash leaves the old values or the new, never half.
  std::filesystem::path tmp = settings_.keep_file;
  tmp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that could not be opened, since the stream is then already in a failed
    // state.
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  // The inner block has closed the file by now. After a write error the rename is skipped and the
  // old values stay.
  if (!ec) std::filesystem::rename(tmp, settings_.keep_file, ec);
  if (ec)
    engine_.post([file = settings_.keep_file.string(), why = ec.message()] {
      log_warning("remote configuration: could not keep the values in '" + file + "': " + why);
    });
}

bool Service::lookup(std::string_view name, Value& out) const {
  std::lock_guard l(mutex_);
  if (auto it = active_.find(name); it != active_.end()) {
    out = it->second;
    return true;
  }
  if (auto it = defaults_.find(name); it != defaults_.end()) {
    out = it->second;
    return true;
  }
  return false;
}

// An unknown name reads as 0, and as an empty string or false in the getters below.
double Service::get_double(std::string_view name) const {
  Value v;
  return lookup(name, v) ? as_double(v) : 0.0;
}
std::string Service::get_string(std::string_view name) const {
  Value v;
  return lookup(name, v) ? as_string(v) : std::string();
}
bool Service::get_bool(std::string_view name) const {
  Value v;
  return lookup(name, v) && as_bool(v);
}

FetchStatus Service::last_fetch_status() const {
  std::lock_guard l(mutex_);
  return last_status_;
}
std::chrono::system_clock::time_point Service::last_fetch_time() const {
  std::lock_guard l(mutex_);
  return last_time_;
}

Service& service(Engine& engine) {
  if (auto* s = engine.system<Service>()) return *s;
  return *engine.add_system(std::make_unique<Service>(engine));
}

}  // namespace td::remote
