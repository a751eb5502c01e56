#pragma once
// A stored value and the in-memory map that every read is served from.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace td::kv {

// The alternative's index is the kind number written to the file: append only, never reorder.
using Value = std::variant<std::int32_t, float, std::string>;

// Same kind and same value. Floats compare by bits, so 0 vs -0 is a change and a NaN rewritten
// with the same payload is not.
bool same_value(const Value& a, const Value& b);

nlohmann::json to_json(const Value& value);

// Lets lookups take a string_view without building a std::string per read.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

}  // namespace td::kv
