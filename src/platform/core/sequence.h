#pragma once
// Timed sequences: coroutines owned by a behaviour. A sequence runs at once up to its first
// wait, then resumes in the first frame whose clock has reached its deadline (after update).
// Waiting sequences sit in timer queues, so a frame costs nothing per merely-waiting sequence.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace td {

class Sequencer;
class Behaviour;
struct Time;

class [[nodiscard]] Seq {
 public:
  struct promise_type {
    Sequencer* sequencer = nullptr;
    uint64_t id = 0;
    std::exception_ptr error;

    Seq get_return_object() { return Seq(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Seq& operator=(Seq&&) = delete;
  ~Seq() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Seq(Handle h) : h_(h) {}
  Handle h_;
};

// Identifies one started sequence; stale once it ends.
struct SeqHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

enum class Clock { game, real };

struct WaitFor {
  double seconds;
  Clock clock;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Seq::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Seq::Handle h) const;
  void await_resume() const noexcept {}
};

// Game seconds: stands still while the time scale is 0.
inline WaitFor wait(double seconds) {
  return {seconds, Clock::game};
}
// Real seconds: ignores the time scale.
inline WaitFor wait_real(double seconds) {
  return {seconds, Clock::real};
}
inline NextFrame next_frame() {
  return {};
}

class Sequencer {
 public:
  explicit Sequencer(const Time& time) : time_(time) {}
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Runs the sequence up to its first wait. `survives_deactivate` marks delayed calls, which
  // deactivating the owner's object does not cancel.
  SeqHandle start(Seq seq, Behaviour* owner, bool survives_deactivate = false);
  void stop(SeqHandle h);
  // Ends the owner's sequences; unless `include_surviving`, leaves the delayed calls, which
  // survive deactivation.
  void stop_owner(const Behaviour* owner, bool include_surviving);
  // Ends just the owner's delayed calls.
  void stop_invokes(const Behaviour* owner);
  bool running(SeqHandle h) const { return entries_.count(h.id) != 0; }
  size_t count() const { return entries_.size(); }
  size_t count_of(const Behaviour* owner) const;

  // Resumes every sequence whose wait is over; called once per frame after update.
  void resume_due();

  // Used by the awaitables.
  void schedule(Seq::Handle h, double seconds, Clock clock);
  void schedule_next_frame(Seq::Handle h);

 private:
  struct Entry {
    Seq::Handle handle;
    Behaviour* owner;
    bool survives_deactivate;
    bool stop_requested = false;
  };
  struct Timer {
    double deadline;
    uint64_t order;
    uint64_t id;
    uint64_t frame;  // frame it was queued in: never resumed in that same frame
    bool operator>(const Timer& o) const {
      return deadline != o.deadline ? deadline > o.deadline : order > o.order;
    }
  };
  using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

  void resume(uint64_t id);
  void finish(uint64_t id);
  void stop_where(const Behaviour* owner, bool (*pick)(const Entry&));
  void drain(TimerQueue& q, double now, std::vector<uint64_t>& due);

  const Time& time_;
  uint64_t next_id_ = 1;
  uint64_t order_ = 0;
  uint64_t resuming_ = 0;
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<const Behaviour*, std::unordered_set<uint64_t>> by_owner_;
  TimerQueue game_, real_;
  std::vector<uint64_t> next_frame_;
  std::vector<uint64_t> due_;   // resume_due's batch
  std::vector<Timer> too_new_;  // drain's deferred timers
};

}  // namespace td
