#pragma once
// A first-in first-out history that never shifts what it holds: appending and dropping from
// either end are constant time. Storage doubles when a push finds it full, so a history that
// keeps to one length stops allocating once it has reached it.
#include <cstddef>
#include <utility>
#include <vector>

namespace game::driving {

template <class T>
class StateRing {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  size_t storage() const { return slots_.size(); }
  void clear() { head_ = count_ = 0; }
  // Makes room for `n` entries without losing any.
  void reserve(size_t n) {
    if (n > slots_.size()) regrow(n);
  }

  // Oldest first: [0] is the oldest, [size() - 1] the newest.
  const T& operator[](size_t i) const { return slots_[wrap(head_ + i)]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[count_ - 1]; }

  void push_back(T value) {
    if (count_ == slots_.size()) regrow(slots_.empty() ? 16 : slots_.size() * 2);
    slots_[wrap(head_ + count_)] = std::move(value);
    ++count_;
  }
  // Both drop nothing when empty.
  void pop_front() {
    if (count_ == 0) return;
    head_ = wrap(head_ + 1);
    --count_;
  }
  void pop_back() {
    if (count_ > 0) --count_;
  }

 private:
  size_t wrap(size_t i) const { return i >= slots_.size() ? i - slots_.size() : i; }
  void regrow(size_t n) {
    std::vector<T> grown(n);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[wrap(head_ + i)]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;  // slot of the oldest entry
  size_t count_ = 0;
};

}  // namespace game::driving
