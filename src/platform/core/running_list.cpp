#include "platform/core/running_list.h"

#include <algorithm>

namespace td {

size_t RunningList::position(uint64_t order) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& e, uint64_t o) { return e.order < o; });
  return static_cast<size_t>(it - entries_.begin());
}

void RunningList::insert(Behaviour* b, uint64_t order) {
  size_t at = position(order);
  if (at < entries_.size() && entries_[at].order == order) {
    // Left and came back within one walk: its hole is still there.
    if (!entries_[at].b) --holes_;
    entries_[at].b = b;
    return;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, b});
  // Behind the walk: the entry being visited moved up by one.
  if (walking_ && at <= cursor_) ++cursor_;
}

void RunningList::remove(uint64_t order) {
  size_t at = position(order);
  if (at == entries_.size() || entries_[at].order != order || !entries_[at].b) return;
  if (walking_) {
    entries_[at].b = nullptr;
    ++holes_;
  } else {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

void RunningList::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.b == nullptr; });
  holes_ = 0;
}

}  // namespace td
