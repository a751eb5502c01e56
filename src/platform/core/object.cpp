/*
 * Keeps a tree of scene objects consistent: the links between parents and children, the active
 * state that runs down the tree, and poses stored relative to the parent and worked out by
 * climbing to the root. A change that flips the effective active state goes through
 * hierarchy_changed, which has the engine activate or deactivate behaviours, an object's own
 * before its children's. Until built_ is set, changes are recorded without waking anything. Pose
 * setters raise a counter that pose_version sums over the ancestors.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace td {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Defined here because the get_component templates in the header need this test while Behaviour is
// only forward-declared there.
bool GameObject::alive(const Behaviour* b) {
  return !b->gone();
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool GameObject::active_in_hierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::set_active(bool value) {
  if (active_ == value) return;
  // The object's own flag can change without effect: under an inactive parent both readings are
  // false, so no behaviour is notified.
  bool was = active_in_hierarchy();
  active_ = value;
  bool now = active_in_hierarchy();
  if (built_ && engine_->tracing()) {
    engine_->trace({{"ev", "active"}, {"path", path()}, {"value", value}});
  }
  if (built_ && was != now) hierarchy_changed(was, now);
}

// Called when this object's active-in-hierarchy state flipped; walks the subtree in order.
void GameObject::hierarchy_changed(bool was, bool now) {
  if (now) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
      engine_->activate_behaviour(behaviours_[i].get());
  } else {
    for (size_t i = 0; i < behaviours_.size(); ++i)
      engine_->deactivate_behaviour(behaviours_[i].get());
  }
  // Copy: callbacks may reparent children.
  std::vector<GameObject*> kids = children_;
  for (GameObject* c : kids) {
    // A callback may have moved this child elsewhere, and a child whose own flag is off was
    // inactive before and stays so.
    if (c->parent_ != this || !c->active_) continue;
    c->hierarchy_changed(was, now);
  }
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since both climb through the old parent. Only position and
  // rotation are carried over; the local scale stays as it is.
  Vec3 wp = position();
  Quat wr = rotation();
  bool was = active_in_hierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    engine_->remove_root(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    engine_->add_root(this);
  }
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
  } else {
    bump_pose();
  }
  bool now = active_in_hierarchy();
  if (built_ && was != now) hierarchy_changed(was, now);
}

GameObject* GameObject::find_child(std::string_view p) const {
  const GameObject* cur = this;
  while (!p.empty()) {
    size_t slash = p.find('/');
    // For "A/B" the first pass matches A and leaves "B"; without a slash, npos makes this the
    // whole rest. An empty path returns this object itself.
    std::string_view part = p.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (c->name_ == part && !c->gone()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    p = p.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

size_t GameObject::sibling_index() const {
  const auto& sib = parent_ ? parent_->children_ : engine_->roots();
  auto it = std::find(sib.begin(), sib.end(), this);
  return static_cast<size_t>(it - sib.begin());
}

void GameObject::set_sibling_index(size_t i) {
  auto& sib = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  // The index counts the list without this object: in A, B, C, asking for 9 on A clamps to 2 and
  // gives B, C, A.
  i = std::min(i, sib.size());
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(i), this);
}

void GameObject::bump_pose() {
  ++pose_version_;
}

// Counters only grow, so while the chain of parents stays the same, a bump anywhere on it raises
// the sum.
uint64_t GameObject::pose_version() const {
  uint64_t v = 0;
  for (const GameObject* o = this; o; o = o->parent_) v += o->pose_version_;
  return v;
}

void GameObject::set_local_position(Vec3 p) {
  local_position_ = p;
  bump_pose();
}
void GameObject::set_local_rotation(Quat q) {
  local_rotation_ = q.normalized();
  bump_pose();
}
void GameObject::set_local_scale(Vec3 s) {
  local_scale_ = s;
  bump_pose();
}

Vec3 GameObject::position() const {
  if (!parent_) return local_position_;
  return parent_->transform_point(local_position_);
}

Quat GameObject::rotation() const {
  if (!parent_) return local_rotation_;
  return (parent_->rotation() * local_rotation_).normalized();
}

void GameObject::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  bump_pose();
}

void GameObject::set_rotation(Quat q) {
  // World rotation is parent times local, so the parent is undone from the left. The conjugate
  // equals the inverse only for unit quaternions, which is why rotations are normalized when set.
  local_rotation_ = parent_ ? (parent_->rotation().conjugate() * q).normalized() : q.normalized();
  bump_pose();
}

// Scales, rotates, then moves, and repeats this in each ancestor. With scale 2, no rotation and
// position 1 on x, a local x of 3 becomes 7.
Vec3 GameObject::transform_point(Vec3 local) const {
  Vec3 in_parent = local_position_ + local_rotation_ * scale(local, local_scale_);
  return parent_ ? parent_->transform_point(in_parent) : in_parent;
}

// Undoes transform_point in reverse, starting at the root: x of 7 minus 1 is 6, divided by 2 is 3.
// An axis with zero scale gives 0 instead of a division by zero.
Vec3 GameObject::inverse_transform_point(Vec3 world) const {
  Vec3 in_parent = parent_ ? parent_->inverse_transform_point(world) : world;
  Vec3 d = local_rotation_.conjugate() * (in_parent - local_position_);
  auto safe = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
  return {safe(d.x, local_scale_.x), safe(d.y, local_scale_.y), safe(d.z, local_scale_.z)};
}

void GameObject::attach(std::unique_ptr<Behaviour> b) {
  b->object_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  engine_->register_behaviour(raw);
  // On an unbuilt object the behaviour stays asleep here; SceneBuilder::commit wakes it together
  // with the rest of its tree.
  if (built_ && active_in_hierarchy()) engine_->activate_behaviour(raw);
}

void GameObject::send_message(std::string_view name) {
  // Handlers run from a separate list, so one that adds a behaviour cannot disturb the loop, and
  // the newcomer does not get this message.
  std::vector<Ref<Behaviour>> targets;
  for (auto& b : behaviours_) targets.emplace_back(b.get());
  for (auto& r : targets) {
    Behaviour* b = r.get();
    if (!b) continue;
    auto h = b->find_handler(name);
    if (h && h.kind == ArgKind::none) engine_->guarded(b, "message", [&] { h.fn(Arg{}); });
  }
}

void GameObject::dont_destroy_on_load() {
  // The flag sits on the root, and survives_scene_change looks up the root anew, so the answer can
  // change after reparenting.
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  root->keep_ = true;
}

bool GameObject::survives_scene_change() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->keep_;
}

}  // namespace td
