#pragma once
// Builds objects from scene JSON (format in scene_file.h), detached from the world until
// commit(), so that a bad file leaves nothing behind. Every size is bounded: prefab chains,
// nesting of children and the objects one build makes all have limits that end in a SceneError.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/field_json.h"
#include "platform/core/scene_file.h"

namespace td {

class Engine;
class GameObject;

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string file, std::string scene_name);
  ~SceneBuilder();  // abandons whatever was not committed

  // Limits of one build.
  static constexpr int kMaxPrefabDepth = 16;      // a prefab built on a prefab on ...
  static constexpr int kMaxNesting = 64;          // levels of children below a root
  static constexpr size_t kMaxObjects = 100'000;  // objects one build may make

  // Which roots of a scene to build: all, or only those that survive a scene change ("keep",
  // on themselves or through their prefab) for a run that starts in a later scene.
  enum class Roots { all, survivors };
  // Throws SceneError; whatever was built so far is discarded.
  void build_scene(const nlohmann::json& doc, Roots which = Roots::all);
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
  // `depth`: levels of children above this object; `chain`: prefabs resolved for it so far.
  GameObject* build(const nlohmann::json& obj, GameObject* parent, const std::string& path,
                    const std::string& scope, int depth, int chain);
  void abandon();
  // obj[key] as text, `fallback` when absent; an error when it is not a string.
  std::string text_or(const nlohmann::json& obj, const char* key, const char* fallback,
                      const std::string& path) const;
  [[noreturn]] void fail(const std::string& path, const std::string& what) const;

  Engine& engine_;
  std::string file_, scene_;
  nlohmann::json prefabs_ = nlohmann::json::object();
  Roots which_ = Roots::all;
  std::vector<std::string> expanding_;  // prefabs being built, outermost first
  std::vector<GameObject*> created_;    // every object, parents before children
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::unordered_map<GameObject*, GameObject*> live_parent_;
  std::vector<PendingRef> refs_;
  std::vector<std::pair<Binding*, std::string>> bindings_;
  bool committed_ = false;
};

}  // namespace td
