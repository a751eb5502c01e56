// Copies of live objects and of the active scene's prefabs.
#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"

namespace td {

// --- copies ------------------------------------------------------------------

nlohmann::json Engine::copy_to_json(const GameObject& original,
                                    std::unordered_map<std::string, GameObject*>& external) const {
  std::unordered_map<const GameObject*, std::string> ids;
  std::vector<const GameObject*> order{&original};
  // The list grows while it is walked, hence the index instead of iterators. Ids go level by
  // level: the original is c0, its two children c1 and c2, and a child of c1 is c3. All ids must
  // exist before any field is written, because a field may point at an object further on in the
  // subtree.
  for (size_t i = 0; i < order.size(); ++i) {
    std::string id(1, 'c');  // appended: GCC 12 warns falsely (-Wrestrict) on "c" + string
    id += std::to_string(i);
    ids[order[i]] = id;
    for (GameObject* c : order[i]->children_) order.push_back(c);
  }
  auto encode_object = [&](GameObject* o) -> nlohmann::json {
    if (auto it = ids.find(o); it != ids.end()) return it->second;
    // An object outside the subtree gets a key made from its address, and external records which
    // pointer that key stands for. instantiate hands the map to the builder, so the reference can
    // lead back to the same live object.
    std::string key(1, '@');
    key += std::to_string(reinterpret_cast<uintptr_t>(o));
    external[key] = o;
    return key;
  };
  RefEncoder enc;
  enc.object = encode_object;
  enc.behaviour = [&](Behaviour* b, const BehaviourSlot& slot) -> nlohmann::json {
    GameObject& o = b->game_object();
    // Counts the matches that slot.find yields before b. The first match is written as the bare
    // id, such as "c1"; the third becomes "c1:2".
    int n = 0;
    while (Behaviour* f = slot.find(o, n)) {
      if (f == b) break;
      ++n;
    }
    std::string id = encode_object(&o).get<std::string>();
    return n ? id + ":" + std::to_string(n) : id;
  };
  // A std::function because the lambda calls itself for the children, which end up nested inside
  // their parent's JSON.
  std::function<nlohmann::json(const GameObject&)> write = [&](const GameObject& o) {
    nlohmann::json j;
    j["id"] = ids[&o];
    // A copy is not kept across scene changes unless asked again: no "keep".
    write_object_header({o.name_, o.tag_, o.layer_, o.active_, false, o.local_position_,
                         o.local_rotation_, o.local_scale_},
                        j);
    j["components"] = nlohmann::json::array();
    for (auto& b : o.behaviours_) {
      // A behaviour destroyed on its own stays in the list until compact_behaviours runs, so it
      // has to be left out of the copy here.
      if (b->destroyed_) continue;
      nlohmann::json fields = nlohmann::json::object();
      FieldWriter w(fields, enc);
      b->fields(w);
      j["components"].push_back(
          {{"type", b->type_name()}, {"enabled", b->enabled_}, {"fields", fields}});
    }
    j["children"] = nlohmann::json::array();
    for (GameObject* c : o.children_) j["children"].push_back(write(*c));
    return j;
  };
  return write(original);
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  std::unordered_map<std::string, GameObject*> external;
  nlohmann::json j = copy_to_json(original, external);
  // Only the copy's root is renamed; its descendants keep their names.
  j["name"] = original.name() + "(Clone)";
  SceneBuilder b(*this, "(copy of " + original.path() + ")", active_scene_);
  // Must be in place before build_one, which resolves the references.
  b.external = std::move(external);
  return build_one(b, j, parent ? parent : original.parent_);
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
  GameObject* copy = instantiate(original, parent);
  // Null means build_one has already logged the failure. Otherwise the pose is set after commit,
  // replacing the one copied from the original.
  if (copy) {
    copy->set_position(position);
    copy->set_rotation(rotation);
  }
  return copy;
}

GameObject* Engine::instantiate_prefab(std::string_view prefab, GameObject* parent) {
  if (!prefabs_.contains(std::string(prefab))) {
    log_error("no prefab '" + std::string(prefab) + "' in scene '" + active_scene_ + "'");
    return nullptr;
  }
  SceneBuilder b(*this, "(prefab " + std::string(prefab) + ")", active_scene_);
  // The object passed on holds just the prefab's name; build_object gets prefabs_ from build_one
  // to look the template up.
  return build_one(b, {{"prefab", prefab}}, parent);
}

GameObject* Engine::build_one(SceneBuilder& b, const nlohmann::json& obj, GameObject* parent) {
  GameObject* made = nullptr;
  // Building and resolving can both fail with SceneError, so commit waits until both have
  // succeeded. Other exception types, and whatever commit throws, pass through to the caller.
  try {
    made = b.build_object(obj, prefabs_, parent, "");
    b.resolve();
  } catch (const SceneError& e) {
    log_error(e.what());  // at run time a bad copy is logged; nothing of it is made
    return nullptr;
  }
  b.commit();
  return made;
}

}  // namespace td
