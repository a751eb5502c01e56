#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform and
// behaviours. The engine owns every object; game code holds Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace td {

class Behaviour;
class Engine;

class GameObject : public Tracked {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  // Physics layer, 0..31.
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }
  // Scene file id ("" for objects made at run time); unique within its scene load.
  const std::string& id() const { return id_; }
  // Scene this object was loaded with ("" when made by code outside a scene load).
  const std::string& scene_name() const { return scene_; }

  // Hierarchy path from the root: "PP_Panel/Accept".
  std::string path() const;

  // --- active state ---
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool value);

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  // Reparents (null: make a root), keeping the world pose when `keep_world` is set.
  void set_parent(GameObject* parent, bool keep_world = true);
  const std::vector<GameObject*>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  GameObject* find_child(std::string_view path) const;  // "A/B" below this object
  size_t sibling_index() const;
  void set_sibling_index(size_t i);

  // --- transform (local values relative to the parent) ---
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().euler_degrees(); }
  void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler_degrees(deg)); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  // Bumped on every change of this object's or an ancestor's pose set by code; physics
  // compares it to notice teleports.
  uint64_t pose_version() const;

  // --- behaviours ---
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  template <class T>
  T* get_component() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && alive(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && alive(b.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  template <class T, class... A>
  T* add_component(A&&... args) {
    auto b = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = b.get();
    attach(std::move(b));
    return raw;
  }
  Behaviour* add_behaviour(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    attach(std::move(b));
    return raw;
  }

  // Calls every zero-argument handler registered under `name` on this object's behaviours.
  void send_message(std::string_view name);

  // Survives scene changes (applies to the root this object belongs to).
  void dont_destroy_on_load();
  bool survives_scene_change() const;
  bool destroy_pending() const { return destroy_pending_; }
  // False while a scene file is still being built: nothing on it has been woken yet.
  bool built() const { return built_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  static bool alive(const Behaviour* b);
  void attach(std::unique_ptr<Behaviour> b);
  void hierarchy_changed(bool was_active, bool now_active);
  void bump_pose();

  Engine* engine_;
  std::string name_, tag_ = "Untagged", id_, scene_;
  int layer_ = 0;
  bool active_ = true;
  bool keep_ = false;             // survives scene changes
  bool destroy_pending_ = false;  // destroyed at the end of the frame
  bool built_ = false;            // false while a scene file is still being built
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
  uint64_t pose_version_ = 0;
};

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (GameObject* c : children_)
    if (T* t = c->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

}  // namespace td
