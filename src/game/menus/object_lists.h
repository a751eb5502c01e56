#pragma once
// Showing and hiding the entries of an object list set in a scene. An unset entry ends the
// calling step with an error naming the list and the position.
#include <cstdint>
#include <vector>

#include "game/flow/level_checks.h"

namespace game {

inline void set_all_active(const std::vector<td::Ref<td::GameObject>>& list, bool on,
                           const char* name) {
  for (size_t i = 0; i < list.size(); ++i) checks::get(list, i, name).set_active(on);
}

// Hides every entry, then shows entry `shown`.
inline void show_only(const std::vector<td::Ref<td::GameObject>>& list, int64_t shown,
                      const char* name) {
  set_all_active(list, false, name);
  checks::get(list, shown, name).set_active(true);
}

}  // namespace game
