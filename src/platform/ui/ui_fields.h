#pragma once
// Field helpers for UI types that the core field visitor has no shape for: [x, y] pairs,
// [r, g, b(, a)] colours and enums written as names. A bad value is a scene error.
#include <cstddef>
#include <span>
#include <string>

#include "platform/core/fields.h"
#include "platform/ui/vec2.h"

namespace td {

void vec2_field(Fields& f, const char* name, Vec2& v);
void color_field(Fields& f, const char* name, Color& c);

template <class E>
struct NamedValue {
  const char* name;
  E value;
};

// An enum stored in scene files by name.
template <class E>
void named_field(Fields& f, const char* name, E& value, std::span<const NamedValue<E>> names) {
  std::string text;
  for (auto& n : names)
    if (n.value == value) text = n.name;
  const std::string before = text;
  f(name, text);
  if (text == before) return;
  for (auto& n : names) {
    if (text == n.name) {
      value = n.value;
      return;
    }
  }
  std::string known;
  for (auto& n : names) known += (known.empty() ? "" : ", ") + std::string(n.name);
  f.invalid(name, "'" + text + "' is not one of " + known);
}

}  // namespace td
