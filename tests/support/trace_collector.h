#pragma once
// A trace sink that keeps every event for the test to read.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace td::test {

struct TraceCollector : TraceSink {
  std::vector<nlohmann::json> events;
  void write(const nlohmann::json& e) override { events.push_back(e); }
  // The events of one kind ("scene", "log", ...), in order.
  std::vector<nlohmann::json> of(std::string_view ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e.value("ev", "") == ev) out.push_back(e);
    return out;
  }
};

}  // namespace td::test
