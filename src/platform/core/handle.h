#pragma once
// Handles to objects and behaviours that know when their target is gone. A destroyed target
// reads as null; using it through -> throws MissingReference, which the engine catches around
// every callback so a missing reference ends just the running handler.
#include <memory>
#include <stdexcept>
#include <string>

namespace td {

class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at. The token dies with the object (or earlier, when the
// engine marks it destroyed), which is what every Ref checks.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<void> token() const { return token_; }
  bool gone() const { return token_ == nullptr; }

 private:
  friend class Engine;
  void mark_gone() { token_.reset(); }

  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->token();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  // Same target, alive or not (a gone handle equals null).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw MissingReference("missing reference");
    return p;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace td
