/*
 * Compares stored values and turns them into JSON, both by the kind held in the variant.
 */
#include "platform/store/value.h"

#include <bit>

#include <nlohmann/json.hpp>

namespace td::kv {

bool same_value(const Value& a, const Value& b) {
  // An int 1 and a float 1.0 differ here, so changing the kind counts as a change.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

nlohmann::json to_json(const Value& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace td::kv
