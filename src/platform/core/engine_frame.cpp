// One frame: clocks, posted work, systems, physics steps and the behaviours' callbacks.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace td {

namespace {
// A stalled frame (debugger, slow disk) must not turn into a burst of physics steps.
constexpr double kMaxFrameDelta = 1.0 / 3.0;
}  // namespace

void Engine::post(std::function<void()> work) {
  std::lock_guard lock(post_mutex_);
  posted_.push_back(std::move(work));
}

void Engine::suspend() {
  ++suspend_count_;
}
void Engine::resume() {
  if (suspend_count_ > 0) --suspend_count_;
}

void Engine::set_background(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) suspend();
  // Tell behaviours in order; a pause callback runs even though frames stop.
  std::vector<Ref<Behaviour>> all;
  for (Behaviour* b : behaviours_)
    if (b && b->is_active_and_enabled()) all.emplace_back(b);
  for (auto& r : all)
    if (Behaviour* b = r.get())
      guarded(b, "on_application_pause", [&] { b->on_application_pause(background); });
  if (!background) resume();
}

void Engine::move_real_clock(double real_dt) {
  time_.real_time += real_dt;
  time_.unscaled_delta_time = real_dt;
}

void Engine::advance_real_time(double real_dt) {
  move_real_clock(std::max(real_dt, 0.0));
  // Systems that watch real time while frames stop (the end of a full-screen advert).
  for (auto& s : systems_) s->suspended_frame();
}

void Engine::frame(double real_dt) {
  real_dt = std::max(real_dt, 0.0);
  if (suspended()) {
    advance_real_time(real_dt);
    return;
  }
  move_real_clock(real_dt);
  ++time_.frame_count;
  // The frame's clocks are set before any of its work, posted commands included.
  double dt = std::min(real_dt, kMaxFrameDelta) * time_.time_scale;
  time_.delta_time = dt;
  time_.time += dt;
  fixed_accumulator_ += dt;

  run_posted();
  for (auto& s : systems_) s->frame_begin();
  run_pending_starts();

  const double step = time_.fixed_delta_time;
  while (step > 0 && fixed_accumulator_ + kClockSlack >= step) {
    fixed_accumulator_ -= step;
    time_.fixed_time += step;
    for_each_live("fixed_update", [](Behaviour* b) { b->fixed_update(); });
    for (auto& s : systems_) s->physics_step(step);
  }

  run_pending_starts();
  for_each_live("update", [](Behaviour* b) { b->update(); });
  sequencer_.resume_due();
  for_each_live("late_update", [](Behaviour* b) { b->late_update(); });
  for (auto& s : systems_) s->frame_end();
  end_of_frame();
}

void Engine::run_posted() {
  {
    std::lock_guard lock(post_mutex_);
    if (posted_.empty()) return;
    // Work posted while this batch runs waits for the next frame.
    posted_now_.swap(posted_);
  }
  for (auto& w : posted_now_) {
    try {
      w();
    } catch (const std::exception& ex) {
      log_error(std::string("posted work failed: ") + ex.what());
    }
  }
  posted_now_.clear();
}

void Engine::run_for(double seconds, double frame_dt) {
  double end = time_.real_time + seconds;
  while (time_.real_time + kClockSlack < end && !quit_) frame(frame_dt);
}

void Engine::run_pending_starts() {
  while (!pending_start_.empty()) {
    std::vector<Ref<Behaviour>> list;
    list.swap(pending_start_);
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b || b->started_ || !b->is_active_and_enabled()) continue;
      b->started_ = true;
      sync_running(b);
      guarded(b, "start", [&] { b->start(); });
    }
  }
}

}  // namespace td
