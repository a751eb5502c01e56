#pragma once
// Builds objects from scene JSON, detached from the world until commit(), so that a bad file
// leaves nothing behind. Format (docs/scenes.md):
//   {"objects": [<object>...], "prefabs": {"Name": <object>}}
//   <object> = {"id", "name", "tag", "layer", "active", "keep", "position", "rotation", "scale",
//               "components": [{"type", "enabled", "fields": {...}}], "children": [<object>...]}
//            | {"prefab": "Name", ...any object keys to override}
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/field_json.h"

namespace td {

class Engine;
class GameObject;

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string file, std::string scene_name);
  ~SceneBuilder();  // abandons whatever was not committed

  // Throws SceneError; whatever was built so far is discarded.
  void build_scene(const nlohmann::json& doc);
  // Builds one object (and subtree) under `parent` (null: a root), with `prefabs` to draw on.
  GameObject* build_object(const nlohmann::json& obj, const nlohmann::json& prefabs,
                           GameObject* parent, const std::string& path);
  // Resolves references (ids of this build, then `external`), checks bound handlers.
  void resolve();
  // Hands the objects to the world: roots join the scene and wake up in hierarchy order.
  std::vector<GameObject*> commit();

  // Ids that references may name besides those of this build (copies of live objects).
  std::unordered_map<std::string, GameObject*> external;
  const nlohmann::json& prefabs() const { return prefabs_; }

 private:
  GameObject* build(const nlohmann::json& obj, GameObject* parent, const std::string& path,
                    const std::string& scope, int depth);
  void abandon();
  [[noreturn]] void fail(const std::string& path, const std::string& what) const;

  Engine& engine_;
  std::string file_, scene_;
  nlohmann::json prefabs_ = nlohmann::json::object();
  std::vector<GameObject*> created_;  // every object, parents before children
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::unordered_map<GameObject*, GameObject*> live_parent_;
  std::vector<PendingRef> refs_;
  std::vector<std::pair<Binding*, std::string>> bindings_;
  bool committed_ = false;
};

}  // namespace td
