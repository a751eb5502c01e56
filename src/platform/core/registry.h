#pragma once
// Behaviour types by name, for scene files and for the headless runner's `call`.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  std::unique_ptr<Behaviour> create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace td
