/*
 * Keeps two parallel arrays sorted by creation number, so that entries can be found by binary
 * search and changed in the middle of a walk without upsetting its cursor.
 */
#include "platform/core/running_list.h"

#include <algorithm>

namespace td {

size_t RunningList::position(uint64_t order) const {
  return static_cast<size_t>(std::lower_bound(orders_.begin(), orders_.end(), order) -
                             orders_.begin());
}

void RunningList::insert(Behaviour* b, uint64_t order) {
  size_t at = position(order);
  if (at < orders_.size() && orders_[at] == order) {
    // Left and came back within one walk: its hole is still there.
    if (!items_[at]) --holes_;
    items_[at] = b;
    return;
  }
  // With orders 3, 5, 9, number 7 goes in at index 2. If the walk stands on 9, the cursor moves to
  // 3, so 9 is not visited twice.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), b);
  orders_.insert(orders_.begin() + static_cast<std::ptrdiff_t>(at), order);
  // Behind the walk: the entry being visited moved up by one.
  if (walking_ && at <= cursor_) ++cursor_;
}

void RunningList::remove(uint64_t order) {
  size_t at = position(order);
  if (at == orders_.size() || orders_[at] != order || !items_[at]) return;
  if (walking_) {
    // Erasing would shift later entries under the cursor and skip one. The null check above keeps
    // a repeated removal from counting the hole twice.
    items_[at] = nullptr;
    ++holes_;
  } else {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// Moves live entries forward in place, which preserves their sorted order.
void RunningList::compact() {
  size_t w = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    items_[w] = items_[i];
    orders_[w] = orders_[i];
    ++w;
  }
  items_.resize(w);
  orders_.resize(w);
  holes_ = 0;
}

}  // namespace td
