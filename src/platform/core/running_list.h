#pragma once
// The behaviours whose per-frame callbacks run, densely packed in creation order, so a frame
// walks a flat list instead of asking every object about its parents. Entries may come and go
// while the list is being walked: one that joins ahead of the walk is visited in this pass, one
// that leaves is skipped, exactly as if each had been checked when its turn came.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

class Behaviour;

class RunningList {
 public:
  // `order` is the behaviour's creation number, unique and increasing.
  void insert(Behaviour* b, uint64_t order);
  void remove(uint64_t order);
  size_t size() const { return items_.size() - holes_; }

  template <class F>
  void for_each(F&& f) {
    // A walk inside a walk (not something a frame does) would lose the outer cursor.
    if (walking_) return;
    walking_ = true;
    struct Done {
      RunningList& l;
      ~Done() {
        l.walking_ = false;
        if (l.holes_) l.compact();
      }
    } done{*this};
    for (cursor_ = 0; cursor_ < items_.size(); ++cursor_)
      if (Behaviour* b = items_[cursor_]) f(b);
  }

 private:
  size_t position(uint64_t order) const;
  void compact();

  // Side by side: items_[i] has creation number orders_[i]. A null item left during a walk and
  // is dropped after it; its number stays so the list remains sorted.
  std::vector<Behaviour*> items_;
  std::vector<uint64_t> orders_;
  size_t cursor_ = 0;
  size_t holes_ = 0;
  bool walking_ = false;
};

}  // namespace td
