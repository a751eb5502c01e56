#pragma once
// Behaviour types by name, for scene files and for the headless runner's `call`; and scene
// generators by name, for the {"generate": ...} entries of scene files.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace td {

class Behaviour;

// Makes scene objects from an entry's description. `assets` is the assets folder, which the
// entry's own file names are relative to; `label` names the scene file in errors. Returns one
// object or a list of them, in the scene-file format; throws SceneError on a bad description.
using SceneGenerator = std::function<nlohmann::json(
    const nlohmann::json& entry, const std::filesystem::path& assets, const std::string& label)>;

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

  void add_generator(std::string name, SceneGenerator g) {
    generators_[std::move(name)] = std::move(g);
  }
  const SceneGenerator* generator(std::string_view name) const {
    auto it = generators_.find(name);
    return it == generators_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, SceneGenerator, std::less<>> generators_;
};

}  // namespace td
