#include "platform/core/scene_builder.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/engine.h"

namespace td {

using nlohmann::json;

namespace {
constexpr const char* kObjectKeys[] = {"id",    "name",  "tag",       "layer",    "active",
                                       "keep",  "position", "rotation", "scale", "components",
                                       "children", "prefab"};
constexpr int kMaxPrefabDepth = 16;

bool is_number_array(const json& j, size_t n) {
  return j.is_array() && j.size() == n &&
         std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, std::string scene_name)
    : engine_(engine), file_(std::move(file)), scene_(std::move(scene_name)) {}

SceneBuilder::~SceneBuilder() {
  if (!committed_) abandon();
}

void SceneBuilder::fail(const std::string& path, const std::string& what) const {
  throw SceneError(file_, path, what);
}

void SceneBuilder::build_scene(const json& doc) {
  if (!doc.is_object()) fail("", "expected a scene object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects" && it.key() != "prefabs" && it.key() != "name")
      fail("/" + it.key(), "unknown key '" + it.key() + "'");
  }
  if (auto p = doc.find("prefabs"); p != doc.end()) {
    if (!p->is_object()) fail("/prefabs", "expected an object of prefabs by name");
    prefabs_ = *p;
  }
  auto objs = doc.find("objects");
  if (objs == doc.end()) return;
  if (!objs->is_array()) fail("/objects", "expected a list of objects");
  for (size_t i = 0; i < objs->size(); ++i)
    build((*objs)[i], nullptr, "/objects/" + std::to_string(i), "", 0);
}

GameObject* SceneBuilder::build_object(const json& obj, const json& prefabs, GameObject* parent,
                                       const std::string& path) {
  prefabs_ = prefabs;
  GameObject* o = build(obj, nullptr, path, "", 0);
  // The live parent is linked at commit, so an abandoned build leaves it untouched.
  o->parent_ = nullptr;
  live_parent_[o] = parent;
  return o;
}

GameObject* SceneBuilder::build(const json& in, GameObject* parent, const std::string& path,
                                const std::string& scope, int depth) {
  if (!in.is_object()) fail(path, "expected an object");
  const json* obj = &in;
  json merged;
  std::string self_id;
  std::string child_scope = scope;
  auto qualify = [](const std::string& sc, const std::string& id) {
    return sc.empty() ? id : sc + "/" + id;
  };
  if (auto pf = in.find("prefab"); pf != in.end()) {
    if (!pf->is_string()) fail(path + "/prefab", "expected a prefab name");
    auto def = prefabs_.find(pf->get<std::string>());
    if (def == prefabs_.end()) fail(path + "/prefab", "unknown prefab '" + pf->get<std::string>() + "'");
    if (depth >= kMaxPrefabDepth) fail(path + "/prefab", "prefabs nest too deep");
    if (!def->is_object()) fail("/prefabs/" + pf->get<std::string>(), "expected an object");
    merged = *def;
    // The instance's keys override the template's; its own "prefab" key stays the template's.
    for (auto it = in.begin(); it != in.end(); ++it)
      if (it.key() != "prefab") merged[it.key()] = it.value();
    std::string inst = in.value("id", std::string());
    if (inst.empty()) inst = "~" + std::to_string(created_.size());  // unnamed instance
    self_id = qualify(scope, inst);
    child_scope = self_id;
    if (merged.contains("prefab")) {
      // A prefab built on another prefab: resolve that one with these overrides.
      json inner = merged;
      inner["id"] = inst;
      return build(inner, parent, path, scope, depth + 1);
    }
    obj = &merged;
  }
  for (auto it = obj->begin(); it != obj->end(); ++it) {
    if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                     [&](const char* k) { return it.key() == k; }) == std::end(kObjectKeys))
      fail(path + "/" + it.key(), "unknown key '" + it.key() + "'");
  }
  auto str = [&](const char* key, const std::string& def) {
    auto it = obj->find(key);
    if (it == obj->end()) return def;
    if (!it->is_string()) fail(path + "/" + key, "expected a string");
    return it->get<std::string>();
  };
  if (self_id.empty()) {
    std::string id = str("id", "");
    if (!id.empty()) self_id = qualify(scope, id);
  }
  std::string name = str("name", self_id.empty() ? "Object" : str("id", "Object"));

  auto owned = std::make_unique<GameObject>(engine_, name);
  GameObject* o = owned.get();
  engine_.register_object(std::move(owned));
  created_.push_back(o);
  o->scene_ = scene_;
  o->tag_ = str("tag", "Untagged");
  o->id_ = self_id;
  if (!self_id.empty()) {
    if (!ids_.emplace(self_id, o).second) fail(path + "/id", "duplicate id '" + self_id + "'");
  }
  if (auto it = obj->find("layer"); it != obj->end()) {
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
      fail(path + "/layer", "expected a layer number 0..31");
    o->layer_ = it->get<int>();
  }
  for (const char* key : {"active", "keep"}) {
    if (auto it = obj->find(key); it != obj->end()) {
      if (!it->is_boolean()) fail(path + "/" + key, "expected true or false");
      (std::string(key) == "active" ? o->active_ : o->keep_) = it->get<bool>();
    }
  }
  if (auto it = obj->find("position"); it != obj->end()) {
    if (!is_number_array(*it, 3)) fail(path + "/position", "expected [x, y, z]");
    o->local_position_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
  if (auto it = obj->find("rotation"); it != obj->end()) {
    if (is_number_array(*it, 3)) {
      o->local_rotation_ =
          Quat::euler_degrees({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()});
    } else if (is_number_array(*it, 4)) {
      o->local_rotation_ = Quat{(*it)[0].get<float>(), (*it)[1].get<float>(),
                                (*it)[2].get<float>(), (*it)[3].get<float>()}
                               .normalized();
    } else {
      fail(path + "/rotation", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
  }
  if (auto it = obj->find("scale"); it != obj->end()) {
    if (!is_number_array(*it, 3)) fail(path + "/scale", "expected [x, y, z]");
    o->local_scale_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }

  if (auto comps = obj->find("components"); comps != obj->end()) {
    if (!comps->is_array()) fail(path + "/components", "expected a list of components");
    for (size_t i = 0; i < comps->size(); ++i) {
      const json& c = (*comps)[i];
      std::string cpath = path + "/components/" + std::to_string(i);
      if (!c.is_object()) fail(cpath, "expected a component object");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
          fail(cpath + "/" + it.key(), "unknown key '" + it.key() + "'");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) fail(cpath + "/type", "expected a component type");
      auto b = engine_.registry().create(type->get<std::string>());
      if (!b) fail(cpath + "/type", "unknown component '" + type->get<std::string>() + "'");
      if (auto en = c.find("enabled"); en != c.end()) {
        if (!en->is_boolean()) fail(cpath + "/enabled", "expected true or false");
        b->enabled_ = en->get<bool>();
      }
      Behaviour* raw = o->add_behaviour(std::move(b));
      static const json kNoFields = json::object();
      auto f = c.find("fields");
      try {
        FieldReader reader(f == c.end() ? kNoFields : *f, cpath + "/fields", child_scope, refs_,
                           &bindings_);
        raw->fields(reader);
        reader.finish();
      } catch (const SceneError& e) {
        fail(e.json_path(), e.message());
      }
    }
  }

  if (auto kids = obj->find("children"); kids != obj->end()) {
    if (!kids->is_array()) fail(path + "/children", "expected a list of objects");
    for (size_t i = 0; i < kids->size(); ++i)
      build((*kids)[i], o, path + "/children/" + std::to_string(i), child_scope, depth);
  }
  return o;
}

void SceneBuilder::resolve() {
  auto lookup = [&](const PendingRef& r) -> GameObject* {
    // Inside a prefab copy, its own ids come first, then the enclosing scopes, then the scene.
    std::string sc = r.scope;
    while (true) {
      std::string key = sc.empty() ? r.id : sc + "/" + r.id;
      if (auto it = ids_.find(key); it != ids_.end()) return it->second;
      if (sc.empty()) break;
      auto slash = sc.rfind('/');
      sc = slash == std::string::npos ? "" : sc.substr(0, slash);
    }
    if (auto it = external.find(r.id); it != external.end()) return it->second;
    return nullptr;
  };
  for (const PendingRef& r : refs_) {
    GameObject* target = lookup(r);
    if (!target || target->gone()) fail(r.json_path, "no object with id '" + r.id + "'");
    if (r.object) {
      *r.object = target;
    } else {
      Behaviour* b = r.slot.find(*target, r.component_index);
      if (!b) {
        fail(r.json_path, "object '" + r.id + "' has no " + r.slot.type +
                              (r.component_index ? " number " + std::to_string(r.component_index)
                                                 : std::string()));
      }
      r.slot.assign(b);
    }
  }
  for (auto& [binding, path] : bindings_) {
    std::string problem = check_binding(*binding);
    if (!problem.empty()) fail(path, problem);
  }
  refs_.clear();
  bindings_.clear();
}

std::vector<GameObject*> SceneBuilder::commit() {
  committed_ = true;
  for (GameObject* r : roots_) {
    GameObject* parent = nullptr;
    if (auto it = live_parent_.find(r); it != live_parent_.end()) parent = it->second;
    if (parent) {
      r->parent_ = parent;
      parent->children_.push_back(r);
    } else {
      engine_.add_root(r);
    }
  }
  for (GameObject* o : created_) o->built_ = true;
  for (GameObject* r : roots_)
    if (r->active_in_hierarchy()) r->hierarchy_changed(false, true);
  return roots_;
}

void SceneBuilder::abandon() {
  // Nothing here has been awake: drop the objects without callbacks.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) engine_.discard_unbuilt(*it);
  created_.clear();
  roots_.clear();
}

}  // namespace td
