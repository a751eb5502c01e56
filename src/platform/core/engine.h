#pragma once
// The engine: owns every object, runs the frame loop, the timed sequences and scene changes.
//
// One frame: clocks advance -> posted work -> systems' frame_begin (input) -> pending starts ->
// physics steps (as many 0.02 s steps as the scaled time owes; each: fixed_update, then each
// system's physics_step, which delivers contacts) -> pending starts -> update -> sequences ->
// late_update -> systems' frame_end (camera) -> end of frame (destroys, then a requested scene
// load). The window draws after the frame returns.
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/running_list.h"
#include "platform/core/scene_catalog.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace td {

class SceneBuilder;

// A subsystem plugged into the frame loop (physics, input, drawing, services).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void frame_begin() {}
  virtual void physics_step(double /*dt*/) {}
  virtual void frame_end() {}
  // Each frame that does not run because the game is suspended; real time has moved on.
  virtual void suspended_frame() {}
  virtual void before_scene_change() {}
  virtual void after_scene_change() {}
};

// Receives trace events (already stamped with rt, t and f).
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void write(const nlohmann::json& event) = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- clocks ---
  const Time& time() const { return time_; }
  void set_time_scale(double scale);
  void set_fixed_delta_time(double dt) { time_.fixed_delta_time = dt; }
  Random& random() { return random_; }
  Sequencer& sequencer() { return sequencer_; }
  ComponentRegistry& registry() { return registry_; }
  SceneCatalog& scenes() { return scenes_; }

  // --- frames ---
  // Advances the clocks by `real_dt` seconds and runs one frame, unless the game is suspended
  // (a full-screen advert or the background), when only real time goes on.
  void frame(double real_dt);
  // Real time goes on without a frame, as in a frame skipped while suspended (systems get their
  // suspended_frame): the runner's steps that run while no frame does.
  void advance_real_time(double real_dt);
  // Runs frames of 1/60 s until `seconds` of real time have passed (tests and the runner).
  void run_for(double seconds, double frame_dt = 1.0 / 60.0);
  // Safe from any thread: runs on the main thread at the start of the next frame.
  void post(std::function<void()> work);
  // Suspension counter: while above 0 no frames run.
  void suspend();
  void resume();
  bool suspended() const { return suspend_count_ > 0; }
  void set_background(bool background);
  bool in_background() const { return background_; }
  void request_quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }
  int target_frame_rate() const { return target_frame_rate_; }
  void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

  // --- objects ---
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // Destroyed at the end of this frame, or after `delay` game seconds.
  void destroy(GameObject* object, double delay = 0);
  void destroy(Behaviour* behaviour);
  // A copy of `original` and its subtree, fields and behaviours included; references into the
  // copied subtree point at the copies, others stay. Parent: `parent`, else the original's.
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Copies of scene-file templates (prefabs) by name; null and an error if unknown.
  GameObject* instantiate_prefab(std::string_view prefab, GameObject* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // "Root/Child/..." among all live roots (active or not).
  GameObject* find(std::string_view path) const;
  std::vector<GameObject*> find_with_tag(std::string_view tag) const;  // active ones only
  // First behaviour of that type name on a live object, in hierarchy order.
  Behaviour* find_behaviour(std::string_view type_name) const;
  template <class T>
  T* find_object_of_type() const {
    for (GameObject* r : roots_)
      if (T* t = r->get_component_in_children<T>()) return t;
    return nullptr;
  }

  // --- scenes ---
  void load_scene(std::string_view name);  // at the end of the frame
  void load_scene(int build_index);
  // Loads at once (start-up and tests); throws SceneError, leaving the current scene as it was.
  void load_scene_now(std::string_view name);
  // Builds just the roots of `name` that survive a scene change, without making it the active
  // scene: how a run that starts in a later scene still gets the start scene's services.
  // Throws SceneError like load_scene_now.
  void add_survivors_of(std::string_view name);
  const std::string& active_scene_name() const { return active_scene_; }
  int active_scene_index() const { return active_scene_index_; }
  uint64_t scene_generation() const { return scene_generation_; }
  // True while a scene change clears the old scene or the engine shuts down: everything around
  // a departing object is going too, so there is nobody to tell (no trigger exits, say).
  bool tearing_down() const { return tearing_down_; }

  // --- systems ---
  // Installs `s`; one of the same type already installed is replaced in its place in the frame
  // order (and destroyed).
  template <class T>
  T* add_system(std::unique_ptr<T> s) {
    T* raw = s.get();
    auto [it, fresh] = system_index_.try_emplace(std::type_index(typeid(T)), raw);
    if (fresh) {
      systems_.push_back(std::move(s));
    } else {
      for (auto& owned : systems_)
        if (owned.get() == it->second) owned = std::move(s);
      it->second = raw;
    }
    return raw;
  }
  template <class T>
  T* system() const {
    auto it = system_index_.find(std::type_index(typeid(T)));
    return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- trace ---
  void set_trace(TraceSink* sink) { trace_ = sink; }
  bool tracing() const { return trace_ != nullptr; }
  // Stamps the event with rt, t and f and writes it; a no-op without a sink.
  void trace(nlohmann::json event);

  // Runs a behaviour callback; an exception ends just that callback, logged as an error.
  template <class F>
  void guarded(Behaviour* b, const char* what, F&& f);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneBuilder;

  void register_object(std::unique_ptr<GameObject> o);
  void register_behaviour(Behaviour* b);
  void activate_behaviour(Behaviour* b);
  void deactivate_behaviour(Behaviour* b);
  void enable_changed(Behaviour* b, bool value);
  void run_pending_starts();
  // Calls `call` on each running behaviour in creation order. Behaviours that start running
  // during the pass are called in it when they come later in that order; those that stop are
  // skipped (see RunningList).
  template <class Call>
  void for_each_live(const char* what, Call call) {
    running_.for_each([&](Behaviour* b) { guarded(b, what, [&] { call(b); }); });
  }
  void sync_running(Behaviour* b);
  void mark_destroyed(Behaviour* b);
  void run_posted();
  void move_real_clock(double real_dt);
  void end_of_frame();
  void compact_behaviours();
  void destroy_now(GameObject* o);
  void destroy_behaviour_now(Behaviour* b);
  void discard_unbuilt(GameObject* o);
  void unlist_behaviour(Behaviour* b);
  // Builds, resolves and commits one object of `b` from `obj`; null (and logged) when bad.
  GameObject* build_one(SceneBuilder& b, const nlohmann::json& obj, GameObject* parent);
  nlohmann::json copy_to_json(const GameObject& original,
                              std::unordered_map<std::string, GameObject*>& external) const;
  void change_scene(int index);
  void add_root(GameObject* o) { roots_.push_back(o); }
  void remove_root(GameObject* o);

  Time time_;
  Random random_;
  Sequencer sequencer_;
  ComponentRegistry registry_;
  SceneCatalog scenes_;
  double fixed_accumulator_ = 0;
  int target_frame_rate_ = -1;
  int suspend_count_ = 0;
  bool background_ = false;
  bool quit_ = false;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; null slots compacted at frame end
  bool behaviours_dirty_ = false;
  uint64_t next_behaviour_order_ = 0;
  RunningList running_;  // started, enabled and active: the ones the frame calls
  std::vector<Ref<Behaviour>> pending_start_;
  std::vector<GameObject*> pending_destroy_;
  std::vector<Behaviour*> pending_destroy_behaviours_;
  struct DelayedDestroy {
    double at;
    Ref<GameObject> object;
  };
  std::vector<DelayedDestroy> delayed_destroy_;
  std::optional<int> pending_scene_;
  std::string active_scene_;
  int active_scene_index_ = -1;
  uint64_t scene_generation_ = 0;
  bool tearing_down_ = false;
  nlohmann::json prefabs_ = nlohmann::json::object();  // templates of the active scene

  std::mutex post_mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> posted_now_;  // the batch being run; kept for its capacity

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> system_index_;
  TraceSink* trace_ = nullptr;
};

template <class F>
void Engine::guarded(Behaviour* b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    log_error(describe(b) + ": " + what + ": " + ex.what());
  }
}

}  // namespace td
