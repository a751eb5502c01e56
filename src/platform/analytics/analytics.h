#pragma once
// Analytics events, one per engine: each event is appended as a JSON line to a file in the data
// folder and written to the trace as an "analytics" event.
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace td::analytics {

// Parameters keep the order they are given in.
using Params = std::vector<std::pair<std::string, nlohmann::json>>;

inline constexpr size_t kMaxNameLength = 100;
inline constexpr size_t kMaxParams = 25;

class Service final : public EngineSystem {
 public:
  explicit Service(Engine& engine) : engine_(engine) {}

  // Where events are appended; empty: the trace only.
  void set_file(std::filesystem::path file);
  const std::filesystem::path& file() const { return file_; }

  // A name outside 1..kMaxNameLength characters or more than kMaxParams parameters is refused
  // with an error naming it; false then.
  bool log_event(const std::string& name, const Params& params = {});

 private:
  Engine& engine_;
  std::mutex mutex_;
  std::filesystem::path file_;
  bool file_failed_ = false;  // reported once
};

Service& service(Engine& engine);

}  // namespace td::analytics
