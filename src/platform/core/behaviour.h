#pragma once
// Behaviours: the game's scripts attached to objects. The engine calls the lifecycle functions
// below; a behaviour declares its fields and handlers in fields().
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace td {

class Engine;
class Collider;
struct Collision;

// Put at the top of every behaviour class: gives the type name used in scene files and brings
// the sequence start(Seq) into scope next to the lifecycle start().
#define TD_BEHAVIOUR(Name)                        \
 public:                                          \
  static constexpr const char* kTypeName = #Name; \
  const char* type_name() const override {        \
    return kTypeName;                             \
  }                                               \
  using ::td::Behaviour::start;                   \
                                                  \
 private:

class Behaviour : public Tracked {
 public:
  ~Behaviour() override = default;
  virtual const char* type_name() const = 0;

  // Lifecycle (see docs/engine.md for the order).
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_application_pause(bool /*paused*/) {}

  // Serialized fields and named handlers, declared once.
  virtual void fields(Fields&) {}
  // Extra state the trace shows for a reference to this behaviour (UI text, value, ...).
  virtual void describe_state(nlohmann::json&) const {}

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool is_active_and_enabled() const;

  GameObject& game_object() const { return *object_; }
  Engine& engine() const { return object_->engine(); }
  template <class T>
  T* get_component() const {
    return object_->get_component<T>();
  }

  // Timed sequences owned by this behaviour. Starting one on an inactive object does nothing.
  SeqHandle start(Seq seq);
  void stop(SeqHandle h);
  void stop_all();
  // Calls the named zero-argument handler after `seconds` of game time. Deactivation does not
  // cancel it; cancel_invoke() or destroying the behaviour does.
  void invoke(std::string_view handler, double seconds);
  void cancel_invoke();

  // Finds a handler declared in fields(); null when there is none.
  struct FoundHandler {
    ArgKind kind = ArgKind::none;
    Handler fn;
    explicit operator bool() const { return static_cast<bool>(fn); }
  };
  FoundHandler find_handler(std::string_view name);

 private:
  friend class GameObject;
  friend class Engine;

  // The lifecycle flags, and the only rules the engine keeps about them:
  //   awoken_          awake ran; it runs once, the first time the object is active.
  //   enabled_called_  on_enable ran without a matching on_disable; only ever set while the
  //                    behaviour is enabled and its object built and active in the hierarchy.
  //   started_         start ran; once, at the frame's next start point after on_enable.
  //   destroyed_       on_destroy ran (if awoken); no callback runs after it.
  // The frame's callbacks (fixed_update, update, late_update) run for behaviours that are
  // running(), which the engine keeps in a dense list updated whenever one of these flips.
  bool running() const { return started_ && enabled_called_ && !destroyed_; }

  GameObject* object_ = nullptr;
  size_t slot_ = 0;     // index in the engine's behaviour list
  uint64_t order_ = 0;  // creation number: the order the frame calls behaviours in
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabled_called_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool listed_ = false;  // in the engine's running list
};

// "Path (Type)" for messages.
std::string describe(const Behaviour* b);

// Calls a handler found on `b` with `given` converted to what it takes, guarded like any
// callback (`what` names the call in an error it throws). Returns "" when it ran, else why it
// could not (the argument does not convert).
std::string call_handler(Behaviour& b, const Behaviour::FoundHandler& h, const Arg& given,
                         const char* what);

template <class T>
requires(std::is_base_of_v<Behaviour, T>) void Fields::visit(const char* name, Ref<T>& r) {
  BehaviourSlot slot{
      T::kTypeName,
      [](GameObject& o, int n) -> Behaviour* {
        auto all = o.get_components<T>();
        return n >= 0 && static_cast<size_t>(n) < all.size() ? all[n] : nullptr;
      },
      [&r](Behaviour* b) { r = dynamic_cast<T*>(b); },
      [&r]() -> Behaviour* { return r.get(); },
  };
  behaviour_ref(name, slot);
}

}  // namespace td
