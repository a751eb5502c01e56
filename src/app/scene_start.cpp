#include "app/scene_start.h"

#include <fstream>
#include <sstream>

#include "platform/core/field_json.h"
#include "platform/core/scene_builder.h"

namespace app {

using nlohmann::json;

namespace {

constexpr int kMaxPrefabDepth = 16;

bool keeps(const json& obj, const json& prefabs, int depth) {
  if (!obj.is_object()) return true;  // let the scene builder name what is wrong
  if (auto k = obj.find("keep"); k != obj.end()) return !k->is_boolean() || k->get<bool>();
  auto p = obj.find("prefab");
  if (p == obj.end() || !p->is_string() || depth >= kMaxPrefabDepth || !prefabs.is_object())
    return false;
  auto def = prefabs.find(p->get<std::string>());
  return def != prefabs.end() && keeps(*def, prefabs, depth + 1);
}

json read_scene(const td::SceneEntry& entry, std::string& label) {
  label = entry.file.empty() ? "(scene " + entry.name + ")" : entry.file.string();
  std::string text = entry.text;
  if (!entry.file.empty()) {
    std::ifstream in(entry.file);
    if (!in) throw td::SceneError(label, "", "cannot open the scene file");
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw td::SceneError(label, "", std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace

json surviving_part(const json& scene) {
  if (!scene.is_object()) return scene;
  auto objs = scene.find("objects");
  if (objs == scene.end() || !objs->is_array()) return scene;
  json prefabs = scene.value("prefabs", json::object());
  json out = scene;
  out["objects"] = json::array();
  for (const json& o : *objs)
    if (keeps(o, prefabs, 0)) out["objects"].push_back(o);
  return out;
}

void load_first_scene(td::Engine& engine, const std::string& scene) {
  const td::SceneEntry* start = engine.scenes().at(0);
  if (!start) throw std::runtime_error("the build has no scenes");
  if (scene.empty() || scene == start->name) {
    engine.load_scene_now(start->name);
    return;
  }
  std::string label;
  json part = surviving_part(read_scene(*start, label));
  td::SceneBuilder builder(engine, label, start->name);
  builder.build_scene(part);
  builder.resolve();
  builder.commit();
  engine.load_scene_now(scene);
}

}  // namespace app
