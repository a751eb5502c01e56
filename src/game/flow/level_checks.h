#pragma once
// Checked access to the level controller's scene lists. A position past a list or an unset
// entry is a fault in the scene (or a bad selection); it throws, which ends the running handler
// or sequence at that step with an error naming the field and the position.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game::checks {

class OutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

inline std::string entry_name(const char* field, int64_t index) {
  return std::string(field) + "[" + std::to_string(index) + "]";
}

template <class T>
const T& at(const std::vector<T>& list, int64_t index, const char* field) {
  if (index < 0 || static_cast<uint64_t>(index) >= list.size())
    throw OutOfRange(entry_name(field, index) + ": no such entry (" + std::to_string(list.size()) +
                     " entries)");
  return list[static_cast<size_t>(index)];
}

// The target of a list entry, which must be set and alive.
template <class T>
T& get(const std::vector<td::Ref<T>>& list, int64_t index, const char* field) {
  T* target = at(list, index, field).get();
  if (!target) throw td::MissingReference(entry_name(field, index) + " is not set");
  return *target;
}

// The target of a single reference, which must be set and alive.
template <class T>
T& get(const td::Ref<T>& ref, const char* field) {
  T* target = ref.get();
  if (!target) throw td::MissingReference(std::string(field) + " is not set");
  return *target;
}

// Child `index` of `parent`, which must exist.
inline td::GameObject& child(const td::GameObject& parent, size_t index) {
  td::GameObject* c = parent.child(index);
  if (!c)
    throw OutOfRange(parent.path() + ": no child " + std::to_string(index) + " (" +
                     std::to_string(parent.child_count()) + " children)");
  return *c;
}

}  // namespace game::checks
