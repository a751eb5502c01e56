/*
 * Runs coroutines in steps between their waits. start takes over a coroutine, files it under a new
 * id and resumes it at once; the awaitables then queue that id, and resume_due gathers the ids
 * that are due and resumes them. The queues hold ids, not handles, and ids are not reused, so an
 * entry left behind by a stopped sequence finds nothing.
 */
#include "platform/core/sequence.h"

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace td {

void WaitFor::await_suspend(Seq::Handle h) const {
  h.promise().sequencer->schedule(h, seconds, clock);
}
void NextFrame::await_suspend(Seq::Handle h) const {
  h.promise().sequencer->schedule_next_frame(h);
}

Sequencer::~Sequencer() {
  for (auto& [id, e] : entries_) e.handle.destroy();
}

// The entry must exist before resume looks it up, and the promise must know its sequencer before
// the body can wait. A body that ends without waiting is already gone on return, so the caller
// gets an empty handle.
SeqHandle Sequencer::start(Seq seq, Behaviour* owner, bool survives_deactivate) {
  Seq::Handle h = seq.release();
  if (!h) return {};
  uint64_t id = next_id_++;
  h.promise().sequencer = this;
  h.promise().id = id;
  entries_.emplace(id, Entry{h, owner, survives_deactivate});
  by_owner_[owner].insert(id);
  resume(id);
  return running(SeqHandle{id}) ? SeqHandle{id} : SeqHandle{};
}

void Sequencer::stop(SeqHandle h) {
  auto it = entries_.find(h.id);
  if (it == entries_.end()) return;
  if (resuming_ == h.id) {
    // Stopped from inside its own body: it ends at its next wait.
    it->second.stop_requested = true;
    return;
  }
  finish(h.id);
}

void Sequencer::stop_where(const Behaviour* owner, bool (*pick)(const Entry&)) {
  auto it = by_owner_.find(owner);
  if (it == by_owner_.end()) return;
  // Copied because finish erases from this set and drops it once empty.
  std::vector<uint64_t> ids(it->second.begin(), it->second.end());
  for (uint64_t id : ids) {
    auto e = entries_.find(id);
    if (e != entries_.end() && pick(e->second)) stop(SeqHandle{id});
  }
}

void Sequencer::stop_owner(const Behaviour* owner, bool include_surviving) {
  if (include_surviving) {
    stop_where(owner, [](const Entry&) { return true; });
  } else {
    stop_where(owner, [](const Entry& e) { return !e.survives_deactivate; });
  }
}

void Sequencer::stop_invokes(const Behaviour* owner) {
  stop_where(owner, [](const Entry& e) { return e.survives_deactivate; });
}

size_t Sequencer::count_of(const Behaviour* owner) const {
  auto it = by_owner_.find(owner);
  return it == by_owner_.end() ? 0 : it->second.size();
}

void Sequencer::schedule(Seq::Handle h, double seconds, Clock clock) {
  double now = clock == Clock::game ? time_.time : time_.real_time;
  Timer t{now + seconds, order_++, h.promise().id, time_.frame_count};
  (clock == Clock::game ? game_ : real_).push(t);
}

void Sequencer::schedule_next_frame(Seq::Handle h) {
  next_frame_.push_back(h.promise().id);
}

void Sequencer::drain(TimerQueue& q, double now, std::vector<uint64_t>& due) {
  // A deadline computed from float-ish sums must not slip a frame on rounding (kClockSlack).
  std::vector<Timer>& too_new = too_new_;
  too_new.clear();
  while (!q.empty() && q.top().deadline <= now + kClockSlack) {
    Timer t = q.top();
    q.pop();
    // Set aside until the loop ends, since pushing it straight back would pop it again at once. A
    // wait of 0 queued in frame 7 is put back during frame 7 and can resume from frame 8.
    if (t.frame >= time_.frame_count) {
      too_new.push_back(t);
    } else {
      due.push_back(t.id);
    }
  }
  for (const Timer& t : too_new) q.push(t);
}

void Sequencer::resume_due() {
  // Member buffers, swapped and cleared rather than made anew: a frame allocates nothing here.
  std::vector<uint64_t>& due = due_;
  due.clear();
  due.swap(next_frame_);
  drain(game_, time_.time, due);
  drain(real_, time_.real_time, due);
  // The batch is complete before any body runs, so waits begun here are left for a later call.
  for (uint64_t id : due) resume(id);
}

void Sequencer::resume(uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;  // stopped while queued
  Seq::Handle h = it->second.handle;
  // A body may start another sequence, which nests resume; putting the outer id back lets stop
  // recognise the outer sequence again afterwards.
  uint64_t outer = resuming_;
  resuming_ = id;
  h.resume();
  resuming_ = outer;
  // Looked up again because a body that starts sequences can rehash the map and invalidate the
  // iterator.
  it = entries_.find(id);
  if (it == entries_.end()) return;
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& ex) {
        log_error(describe(it->second.owner) + ": sequence ended early: " + ex.what());
      } catch (...) {
        log_error(describe(it->second.owner) + ": sequence ended early");
      }
    }
    finish(id);
  } else if (it->second.stop_requested) {
    finish(id);
  }
}

void Sequencer::finish(uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // Copied out and unlisted before the destroy, which runs the destructors of the body's locals;
  // if these call back into the sequencer, the id is already gone.
  Entry e = it->second;
  entries_.erase(it);
  auto o = by_owner_.find(e.owner);
  if (o != by_owner_.end()) {
    o->second.erase(id);
    if (o->second.empty()) by_owner_.erase(o);
  }
  // Timer entries for this id go stale and are skipped when they come due.
  e.handle.destroy();
}

}  // namespace td
