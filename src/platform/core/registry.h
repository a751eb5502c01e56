#pragma once
// Behaviour types by name, for scene files and for the headless runner's `call`.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace td {

class Behaviour;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  template <class T>
  void add() {
    add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  void add(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }
  std::unique_ptr<Behaviour> create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace td
