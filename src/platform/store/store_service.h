#pragma once
// The run's saved-progress store, reachable from any behaviour through its engine.
#include <memory>
#include <stdexcept>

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

// The engine's store. Start-up installs one (a test installs Store::in_memory()); asking an
// engine that has none is a fault of the caller, not a reason to keep progress nowhere.
inline Store& store(Engine& e) {
  if (auto* s = e.system<StoreService>()) return s->get();
  throw std::logic_error("no store installed in this engine");
}

}  // namespace td
