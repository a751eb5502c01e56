#pragma once
// Scene files on disk and the header of an object in them, read and written in one place.
//   {"objects": [<object>...], "prefabs": {"Name": <object>}}
//   <object> = {"id", "name", "tag", "layer", "active", "keep", "position", "rotation", "scale",
//               "components": [{"type", "enabled", "fields": {...}}], "children": [<object>...]}
//            | {"prefab": "Name", ...any object keys to override}
//            | {"include": "levels/level_1.json"}: that file's objects (and prefabs) in its place
//            | {"generate": "town", ...}: what the registry's generator of that name makes
// docs/engine.md describes the format for people.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene_catalog.h"

namespace td {

// A scene's document and the label its errors name (the file, or "(scene Name)" for text).
struct SceneDocument {
  std::string label;
  nlohmann::json doc;
};
class ComponentRegistry;

// Limits on includes: how deep files may include files, and how many one scene may include.
inline constexpr int kMaxIncludeDepth = 4;
inline constexpr int kMaxIncludes = 64;

// A file an entry names, relative to the assets folder and staying inside it; a SceneError at
// `at` of `label` otherwise.
std::filesystem::path asset_path(const nlohmann::json& name, const std::filesystem::path& assets,
                                 const std::string& label, const std::string& at);

// Reads the scene and puts in place what its include and generate entries name (paths relative
// to the assets folder, the scene folder's parent). Throws SceneError: a missing file, a folder,
// malformed JSON, a bad include or generate entry.
SceneDocument read_scene_document(const SceneEntry& entry, const ComponentRegistry& registry);

// What a scene file says about an object besides its id, behaviours and children.
struct ObjectHeader {
  std::string name = "Object";
  std::string tag = "Untagged";
  int32_t layer = 0;  // physics layer, 0..31
  bool active = true;
  bool keep = false;  // survives scene changes (roots only)
  Vec3 position;      // local, metres
  Quat rotation;      // local
  Vec3 scale = Vec3::one();
};

// Reads the header keys present in `obj` over `h` (so `h` holds the defaults: the builder's
// default name comes from the id). On a bad value returns what is wrong and sets `key` to the key
// at fault;
// "" when all is well.
std::string read_object_header(const nlohmann::json& obj, ObjectHeader& h, std::string& key);
// Writes every header key; "keep" only when set.
void write_object_header(const ObjectHeader& h, nlohmann::json& out);

}  // namespace td
