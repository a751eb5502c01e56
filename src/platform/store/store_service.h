#pragma once
// The run's saved-progress store, reachable from any behaviour through its engine.
#include <memory>

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace td {

class StoreService final : public EngineSystem {
 public:
  explicit StoreService(std::unique_ptr<Store> s) : store_(std::move(s)) {}
  Store& get() { return *store_; }
  // Saves kept back by a lock or a full disk get their next chance between frames.
  void frame_end() override { store_->retry_due(Store::Clock::now()); }

 private:
  std::unique_ptr<Store> store_;
};

// Installs `s` as the engine's store (replacing any earlier one).
inline Store& install_store(Engine& e, std::unique_ptr<Store> s) {
  return e.add_system(std::make_unique<StoreService>(std::move(s)))->get();
}

// The engine's store; an in-memory one when none was installed (tests).
inline Store& store(Engine& e) {
  if (auto* s = e.system<StoreService>()) return s->get();
  return install_store(e, Store::in_memory());
}

}  // namespace td
