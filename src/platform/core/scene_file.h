#pragma once
// Scene files on disk and the header of an object in them, read and written in one place.
//   {"objects": [<object>...], "prefabs": {"Name": <object>}}
//   <object> = {"id", "name", "tag", "layer", "active", "keep", "position", "rotation", "scale",
//               "components": [{"type", "enabled", "fields": {...}}], "children": [<object>...]}
//            | {"prefab": "Name", ...any object keys to override}
// docs/engine.md describes the format for people.
#include <cstdint>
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
// Throws SceneError: a missing file, a folder, malformed JSON.
SceneDocument read_scene_document(const SceneEntry& entry);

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
