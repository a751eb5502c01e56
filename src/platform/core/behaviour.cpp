/*
 * Connects a behaviour to its engine: enable changes are reported to it, and sequences and delayed
 * calls run on its sequencer with the behaviour as owner. Handlers are found by name by running
 * fields() with a visitor that keeps the match. Both delayed_call() and outside callers use that
 * lookup, the latter then going through call_handler().
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace td {

std::string describe(const Behaviour* b) {
  if (!b) return "(none)";
  if (b->gone()) return std::string("(destroyed ") + b->type_name() + ")";
  return b->game_object().path() + " (" + b->type_name() + ")";
}

void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (object_) engine().enable_changed(this, value);  // not yet attached: nothing to tell
}

bool Behaviour::is_active_and_enabled() const {
  // The null test on object_ must come before the calls made through it.
  return enabled_ && !destroyed_ && object_ && object_->built() && object_->active_in_hierarchy();
}

SeqHandle Behaviour::start(Seq seq) {
  if (!object_->active_in_hierarchy() || destroyed_) {
    log_warning(describe(this) + ": sequence not started: the object is inactive");
    return {};
  }
  return engine().sequencer().start(std::move(seq), this);
}

void Behaviour::stop(SeqHandle h) {
  engine().sequencer().stop(h);
}

void Behaviour::stop_all() {
  engine().sequencer().stop_owner(this, false);
}

namespace {
// The name is taken by value because the coroutine outlives the caller's string. The handler is
// looked up only after the wait, so a wrong name is logged then and not when invoke() is called.
Seq delayed_call(Behaviour* self, std::string name, double seconds) {
  co_await wait(seconds);
  auto h = self->find_handler(name);
  if (!h || h.kind != ArgKind::none) {
    log_error(describe(self) + ": no handler '" + name + "' to invoke");
    co_return;
  }
  h.fn(Arg{});
}
}  // namespace

void Behaviour::invoke(std::string_view handler, double seconds) {
  engine().sequencer().start(delayed_call(this, std::string(handler), seconds), this, true);
}

void Behaviour::cancel_invoke() {
  engine().sequencer().stop_invokes(this);
}

namespace {
// Visits nothing but handlers, keeping the one asked for.
class HandlerFinder final : public Fields {
 public:
  explicit HandlerFinder(std::string_view name) : name_(name) {}
  Behaviour::FoundHandler found;

  void handler(const char* name, ArgKind kind, Handler fn) override {
    // If a name is declared twice, the first one wins.
    if (!found && name_ == name) found = {kind, std::move(fn)};
  }

 private:
  std::string_view name_;
};
}  // namespace

std::string call_handler(Behaviour& b, const Behaviour::FoundHandler& h, const Arg& given,
                         const char* what) {
  Arg converted;
  std::string error;
  // A failed conversion returns its reason before the handler is touched.
  if (!convert_arg(given, h.kind, converted, error)) return error;
  b.engine().guarded(&b, what, [&] { h.fn(converted); });
  return "";
}

Behaviour::FoundHandler Behaviour::find_handler(std::string_view name) {
  HandlerFinder finder(name);
  fields(finder);
  // A member of a local is not moved by a plain return, so the move is spelled out to avoid
  // copying the handler.
  return std::move(finder.found);
}

}  // namespace td
