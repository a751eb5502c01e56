/*
 * Turns scene JSON into objects in stages, so that an error can still undo everything. A build
 * call expands prefabs, creates the objects and collects references and bindings; resolve() then
 * fills the references in, which has to wait because an id may belong to an object built later;
 * commit() links the roots into the world and wakes them. The stages share created_, roots_, ids_
 * and refs_, and must run in that order. Errors leave as SceneError, and a builder destroyed
 * before commit() discards what it made.
 */
#include "platform/core/scene_builder.h"

#include <algorithm>
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/engine.h"

namespace td {

using nlohmann::json;

namespace {
constexpr const char* kObjectKeys[] = {"id",     "name",       "tag",      "layer",
                                       "active", "keep",       "position", "rotation",
                                       "scale",  "components", "children", "prefab"};

// Pops the prefab it pushed, however the build of its content ends.
struct Expanding {
  std::vector<std::string>& chain;
  Expanding(std::vector<std::string>& c, std::string name) : chain(c) {
    chain.push_back(std::move(name));
  }
  ~Expanding() { chain.pop_back(); }
};
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, std::string scene_name)
    : engine_(engine), file_(std::move(file)), scene_(std::move(scene_name)) {}

SceneBuilder::~SceneBuilder() {
  if (!committed_) abandon();
}

void SceneBuilder::fail(const std::string& path, const std::string& what) const {
  throw SceneError(file_, path, what);
}

std::string SceneBuilder::text_or(const json& obj, const char* key, const char* fallback,
                                  const std::string& path) const {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) fail(path + "/" + key, "expected a string");
  return it->get<std::string>();
}

void SceneBuilder::build_scene(const json& doc, Roots which) {
  which_ = which;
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
    build((*objs)[i], nullptr, "/objects/" + std::to_string(i), "", 0, 0);
}

GameObject* SceneBuilder::build_object(const json& obj, const json& prefabs, GameObject* parent,
                                       const std::string& path) {
  prefabs_ = prefabs;
  GameObject* o = build(obj, nullptr, path, "", 0, 0);
  // The live parent is linked at commit, so an abandoned build leaves it untouched.
  o->parent_ = nullptr;
  // build() was given no parent, so the object is listed in roots_; commit() uses this entry to
  // hang it below the live parent instead of making it a scene root.
  live_parent_[o] = parent;
  return o;
}

// Expands a prefab first, then checks keys and header, creates the object, adds components and
// recurses into children. A prefab based on another prefab restarts the function with merged JSON,
// so one object is made for the whole chain. Returns null only for a root left out in survivors
// mode.
GameObject* SceneBuilder::build(const json& in, GameObject* parent, const std::string& path,
                                const std::string& scope, int depth, int chain) {
  if (!in.is_object()) fail(path, "expected an object");
  // A root has depth 0, so children down to level 64 pass and level 65 fails.
  if (depth > kMaxNesting)
    fail(path, "children nest deeper than " + std::to_string(kMaxNesting) + " levels");
  const json* obj = &in;
  json merged;
  std::string self_id;
  std::string child_scope = scope;
  std::optional<Expanding> expanding;
  auto qualify = [](const std::string& sc, const std::string& id) {
    return sc.empty() ? id : sc + "/" + id;
  };
  if (auto pf = in.find("prefab"); pf != in.end()) {
    if (!pf->is_string()) fail(path + "/prefab", "expected a prefab name");
    const std::string name = pf->get<std::string>();
    auto def = prefabs_.find(name);
    if (def == prefabs_.end()) fail(path + "/prefab", "unknown prefab '" + name + "'");
    // expanding_ still holds the enclosing prefabs while children are built, so this also catches
    // a prefab that contains itself through a child. Without it, such a file would recurse until
    // another limit stopped it.
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
      std::string through;
      for (const std::string& p : expanding_) through += p + " > ";
      fail(path + "/prefab", "prefab '" + name + "' contains itself (" + through + name + ")");
    }
    if (chain >= kMaxPrefabDepth) fail(path + "/prefab", "prefabs nest too deep");
    if (!def->is_object()) fail("/prefabs/" + name, "expected an object");
    expanding.emplace(expanding_, name);
    // The merge is shallow: a key on the instance replaces the template's whole value, so an
    // instance with its own "children" gets none of the template's.
    merged = *def;
    // The instance's keys override the template's; its own "prefab" key stays the template's.
    for (auto it = in.begin(); it != in.end(); ++it)
      if (it.key() != "prefab") merged[it.key()] = it.value();
    std::string inst = text_or(in, "id", "", path);
    // The count is the index the new object will take in created_, so unnamed instances in one
    // build get different ids.
    if (inst.empty()) inst = "~" + std::to_string(created_.size());  // unnamed instance
    self_id = qualify(scope, inst);
    // Only prefab instances open a new scope. A child "Door" in copies "A" and "B" becomes
    // "A/Door" and "B/Door", while children of plain objects keep the surrounding scope.
    child_scope = self_id;
    if (merged.contains("prefab")) {
      // A prefab built on another prefab: resolve that one with these overrides.
      json inner = merged;
      // Passing the id on, with the unchanged scope, gives the inner call the same qualified id.
      // The outer overrides are already merged in, so they also win over the base prefab.
      inner["id"] = inst;
      return build(inner, parent, path, scope, depth, chain + 1);
    }
    obj = &merged;
  }
  // Tested after the prefab merge, so a "keep" that comes from the template counts. Children are
  // not tested, as they go with their root.
  if (which_ == Roots::survivors && !parent) {
    // A "keep" that is not true or false survives, for its error to be named below.
    auto k = obj->find("keep");
    if (k == obj->end() || (k->is_boolean() && !k->get<bool>())) return nullptr;
  }
  for (auto it = obj->begin(); it != obj->end(); ++it) {
    if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                     [&](const char* k) { return it.key() == k; }) == std::end(kObjectKeys))
      fail(path + "/" + it.key(), "unknown key '" + it.key() + "'");
  }
  if (self_id.empty()) {
    if (auto it = obj->find("id"); it != obj->end()) {
      if (!it->is_string()) fail(path + "/id", "expected a string");
      if (!it->get<std::string>().empty()) self_id = qualify(scope, it->get<std::string>());
    }
  }
  ObjectHeader header;
  if (!self_id.empty()) header.name = text_or(*obj, "id", "Object", path);
  std::string bad_key;
  if (std::string what = read_object_header(*obj, header, bad_key); !what.empty())
    fail(path + "/" + bad_key, what);
  // Checked before creation, so the object that would exceed the limit is never made.
  if (created_.size() >= kMaxObjects)
    fail(path, "the scene makes more than " + std::to_string(kMaxObjects) +
                   " objects (prefabs or children expanding too far)");

  auto owned = std::make_unique<GameObject>(engine_, header.name);
  GameObject* o = owned.get();
  engine_.register_object(std::move(owned));
  // Recorded before any later check can fail, so that abandon() finds this object too. Parents
  // enter before their children, which abandon() relies on.
  created_.push_back(o);
  o->scene_ = scene_;
  o->tag_ = header.tag;
  o->id_ = self_id;
  if (!self_id.empty()) {
    // Ids are compared in qualified form, so the same short id may recur in different prefab
    // copies but not twice within one scope.
    if (!ids_.emplace(self_id, o).second) fail(path + "/id", "duplicate id '" + self_id + "'");
  }
  o->layer_ = header.layer;
  o->active_ = header.active;
  o->keep_ = header.keep;
  o->local_position_ = header.position;
  o->local_rotation_ = header.rotation;
  o->local_scale_ = header.scale;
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
        b->set_enabled(en->get<bool>());
      }
      // The object is not built yet, so attaching does not activate the behaviour, and its fields
      // are read before any wake-up.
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
    // The prefab chain restarts at 0 for each child, since it counts only prefabs resolved for one
    // object; depth and expanding_ bound the recursion across levels.
    for (size_t i = 0; i < kids->size(); ++i)
      build((*kids)[i], o, path + "/children/" + std::to_string(i), child_scope, depth + 1, 0);
  }
  return o;
}

void SceneBuilder::resolve() {
  auto lookup = [&](const PendingRef& r) -> GameObject* {
    // Inside a prefab copy, its own ids come first, then the enclosing scopes, then the scene.
    std::string sc = r.scope;
    while (true) {
      // Goes from the innermost scope outwards: id "x" in scope "A/B" is tried as "A/B/x", "A/x"
      // and "x", and only then among the external ids.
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
      // Without an object slot, the reference wants a behaviour on the target, picked by type and
      // index.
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
  // These entries point into the objects just filled in and are finished with, so a second call
  // does not process them again.
  refs_.clear();
  bindings_.clear();
}

std::vector<GameObject*> SceneBuilder::commit() {
  // Set first: from here on the objects belong to the world, and the destructor must not discard
  // them even if a later step throws.
  committed_ = true;
  for (GameObject* r : roots_) {
    GameObject* parent = nullptr;
    if (auto it = live_parent_.find(r); it != live_parent_.end()) parent = it->second;
    if (parent) {
      r->parent_ = parent;
      // The new object becomes the last sibling under the live parent.
      parent->children_.push_back(r);
    } else {
      engine_.add_root(r);
    }
  }
  // All objects are marked before the first one wakes, so a callback that activates or extends
  // another new object finds it built and takes the normal path.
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
