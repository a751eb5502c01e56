#pragma once
// Handlers that game code adds at run time (a slider's value-changed handler set up in start).
// Each remembers the behaviour that added it: once that behaviour is destroyed its handler is
// skipped, so a widget never calls into a dead script.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace td {

template <class... A>
class Listeners {
 public:
  using Fn = std::function<void(A...)>;

  // `owner` may be null for handlers that belong to nobody (tests, tools).
  void add(Behaviour* owner, Fn fn) {
    prune();
    entries_.push_back({Ref<Behaviour>(owner), owner != nullptr, std::move(fn)});
  }
  void remove_all(const Behaviour* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner.get() == owner; });
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  void call(const char* what, A... args) const {
    // Copy: a handler may add or remove handlers.
    std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) {
      if (e.owned && !e.owner) continue;
      if (Behaviour* b = e.owner.get()) {
        b->engine().guarded(b, what, [&] { e.fn(args...); });
      } else {
        try {
          e.fn(args...);
        } catch (const std::exception& ex) {
          log_error(std::string(what) + ": " + ex.what());
        }
      }
    }
  }

 private:
  struct Entry {
    Ref<Behaviour> owner;
    bool owned;
    Fn fn;
  };
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
  }
  std::vector<Entry> entries_;
};

}  // namespace td
