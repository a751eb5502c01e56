#include "platform/core/engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene_builder.h"

namespace td {

namespace {
// Engines alive, newest last; current() is the newest.
std::vector<Engine*>& live_engines() {
  static std::vector<Engine*> engines;
  return engines;
}
// A stalled frame (debugger, slow disk) must not turn into a burst of physics steps.
constexpr double kMaxFrameDelta = 1.0 / 3.0;
constexpr double kClockSlack = 1e-7;
}  // namespace

Engine::Engine() : sequencer_(time_) { live_engines().push_back(this); }

Engine::~Engine() {
  tearing_down_ = true;
  // Sequences first: their frames may point at behaviours.
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroy_now(r);
  objects_.clear();
  systems_.clear();
  auto& live = live_engines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::current() { return live_engines().empty() ? nullptr : live_engines().back(); }

void Engine::set_time_scale(double scale) {
  if (scale < 0) scale = 0;
  if (scale == time_.time_scale) return;
  time_.time_scale = scale;
  trace({{"ev", "timescale"}, {"value", scale}});
}

void Engine::trace(nlohmann::json event) {
  if (!trace_) return;
  event["rt"] = time_.real_time;
  event["t"] = time_.time;
  event["f"] = time_.frame_count;
  trace_->write(event);
}

// --- frames ------------------------------------------------------------------

void Engine::post(std::function<void()> work) {
  std::lock_guard lock(post_mutex_);
  posted_.push_back(std::move(work));
}

void Engine::suspend() { ++suspend_count_; }
void Engine::resume() {
  if (suspend_count_ > 0) --suspend_count_;
}

void Engine::set_background(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) suspend();
  // Tell behaviours in order; a pause callback runs even though frames stop.
  std::vector<Ref<Behaviour>> all;
  for (Behaviour* b : behaviours_)
    if (b && b->is_active_and_enabled()) all.emplace_back(b);
  for (auto& r : all)
    if (Behaviour* b = r.get())
      guarded(b, "on_application_pause", [&] { b->on_application_pause(background); });
  if (!background) resume();
}

void Engine::frame(double real_dt) {
  if (real_dt < 0) real_dt = 0;
  time_.real_time += real_dt;
  time_.unscaled_delta_time = real_dt;
  if (suspended()) {
    for (auto& s : systems_) s->suspended_frame();
    return;
  }
  ++time_.frame_count;
  // The frame's clocks are set before any of its work, posted commands included.
  double dt = std::min(real_dt, kMaxFrameDelta) * time_.time_scale;
  time_.delta_time = dt;
  time_.time += dt;
  fixed_accumulator_ += dt;

  // A queue is made only when there is work: an idle frame allocates nothing.
  std::optional<std::deque<std::function<void()>>> posted;
  {
    std::lock_guard lock(post_mutex_);
    if (!posted_.empty()) posted.emplace().swap(posted_);
  }
  if (posted) {
    for (auto& w : *posted) {
      try {
        w();
      } catch (const std::exception& ex) {
        log_error(std::string("posted work failed: ") + ex.what());
      }
    }
  }

  for (auto& s : systems_) s->frame_begin();
  run_pending_starts();

  const double step = time_.fixed_delta_time;
  while (step > 0 && fixed_accumulator_ + kClockSlack >= step) {
    fixed_accumulator_ -= step;
    time_.fixed_time += step;
    for_each_live(&Behaviour::fixed_update, "fixed_update");
    for (auto& s : systems_) s->physics_step(step);
  }

  run_pending_starts();
  for_each_live(&Behaviour::update, "update");
  sequencer_.resume_due();
  for_each_live(&Behaviour::late_update, "late_update");
  for (auto& s : systems_) s->frame_end();
  end_of_frame();
}

void Engine::run_for(double seconds, double frame_dt) {
  double end = time_.real_time + seconds;
  while (time_.real_time + kClockSlack < end && !quit_) frame(frame_dt);
}

void Engine::for_each_live(void (Behaviour::*fn)(), const char* what) {
  // Behaviours added during the pass wait for their start; the size is fixed up front.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || !b->is_active_and_enabled()) continue;
    guarded(b, what, [&] { (b->*fn)(); });
  }
}

void Engine::run_pending_starts() {
  while (!pending_start_.empty()) {
    std::vector<Ref<Behaviour>> list;
    list.swap(pending_start_);
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b || b->started_ || !b->is_active_and_enabled()) continue;
      b->started_ = true;
      guarded(b, "start", [&] { b->start(); });
    }
  }
}

// --- behaviours --------------------------------------------------------------

void Engine::register_behaviour(Behaviour* b) {
  b->slot_ = behaviours_.size();
  behaviours_.push_back(b);
}

void Engine::unlist_behaviour(Behaviour* b) {
  if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
  behaviours_dirty_ = true;
}

void Engine::activate_behaviour(Behaviour* b) {
  if (b->destroyed_) return;
  if (!b->awoken_) {
    b->awoken_ = true;
    guarded(b, "awake", [&] { b->awake(); });
  }
  // awake may have deactivated the object or disabled the behaviour.
  if (b->enabled_ && !b->enabled_called_ && !b->destroyed_ && b->object_->active_in_hierarchy()) {
    b->enabled_called_ = true;
    guarded(b, "on_enable", [&] { b->on_enable(); });
    if (!b->started_) pending_start_.emplace_back(b);
  }
}

void Engine::deactivate_behaviour(Behaviour* b) {
  sequencer_.stop_owner(b, false);
  if (b->enabled_called_) {
    b->enabled_called_ = false;
    guarded(b, "on_disable", [&] { b->on_disable(); });
  }
}

void Engine::enable_changed(Behaviour* b, bool value) {
  if (!b->object_->built_ || !b->object_->active_in_hierarchy() || b->destroyed_) return;
  if (value) {
    activate_behaviour(b);
  } else if (b->enabled_called_) {
    // Disabling stops callbacks, not sequences.
    b->enabled_called_ = false;
    guarded(b, "on_disable", [&] { b->on_disable(); });
  }
}

// --- objects -----------------------------------------------------------------

void Engine::register_object(std::unique_ptr<GameObject> o) {
  const GameObject* key = o.get();
  objects_.emplace(key, std::move(o));
}

GameObject* Engine::create_object(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  register_object(std::move(owned));
  o->scene_ = active_scene_;
  o->built_ = true;
  if (parent && !parent->gone()) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Engine::remove_root(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

void Engine::destroy(GameObject* object, double delay) {
  if (!object || object->gone()) return;
  if (delay > 0) {
    delayed_destroy_.push_back({time_.time + delay, object});
    return;
  }
  if (object->destroy_pending_) return;
  object->destroy_pending_ = true;
  pending_destroy_.push_back(object);
}

void Engine::destroy(Behaviour* behaviour) {
  if (!behaviour || behaviour->gone() || behaviour->destroyed_) return;
  pending_destroy_behaviours_.push_back(behaviour);
}

void Engine::destroy_behaviour_now(Behaviour* b) {
  if (b->destroyed_) return;
  deactivate_behaviour(b);
  sequencer_.stop_owner(b, true);
  if (b->awoken_) guarded(b, "on_destroy", [&] { b->on_destroy(); });
  b->destroyed_ = true;
  b->mark_gone();
  unlist_behaviour(b);
}

void Engine::destroy_now(GameObject* root) {
  if (!root || root->gone() || objects_.find(root) == objects_.end()) return;
  std::vector<GameObject*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (GameObject* c : subtree[i]->children_) subtree.push_back(c);
  for (GameObject* o : subtree) {
    for (auto& b : o->behaviours_) {
      Behaviour* raw = b.get();
      if (raw->destroyed_) continue;
      if (o->built_ && raw->enabled_called_) deactivate_behaviour(raw);
      sequencer_.stop_owner(raw, true);
    }
  }
  for (GameObject* o : subtree) {
    for (auto& b : o->behaviours_) {
      Behaviour* raw = b.get();
      if (raw->destroyed_) continue;
      if (raw->awoken_) guarded(raw, "on_destroy", [&] { raw->on_destroy(); });
      raw->destroyed_ = true;
    }
  }
  // Callbacks may have queued sequences again; end them before the memory goes.
  for (GameObject* o : subtree)
    for (auto& b : o->behaviours_) sequencer_.stop_owner(b.get(), true);
  if (root->parent_) {
    auto& sib = root->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    root->parent_ = nullptr;
  } else {
    remove_root(root);
  }
  for (GameObject* o : subtree) {
    for (auto& b : o->behaviours_) {
      b->mark_gone();
      unlist_behaviour(b.get());
    }
    o->mark_gone();
  }
  for (GameObject* o : subtree) objects_.erase(o);
}

void Engine::discard_unbuilt(GameObject* o) {
  for (auto& b : o->behaviours_) {
    b->mark_gone();
    unlist_behaviour(b.get());
  }
  o->mark_gone();
  objects_.erase(o);
}

void Engine::end_of_frame() {
  if (!delayed_destroy_.empty()) {
    std::vector<DelayedDestroy> keep;
    for (auto& d : delayed_destroy_) {
      if (!d.object) continue;
      if (d.at <= time_.time + kClockSlack) {
        destroy(d.object.get());
      } else {
        keep.push_back(d);
      }
    }
    delayed_destroy_.swap(keep);
  }
  while (!pending_destroy_.empty() || !pending_destroy_behaviours_.empty()) {
    std::vector<Ref<Behaviour>> bs(pending_destroy_behaviours_.begin(),
                                   pending_destroy_behaviours_.end());
    pending_destroy_behaviours_.clear();
    for (auto& r : bs)
      if (Behaviour* b = r.get()) destroy_behaviour_now(b);
    std::vector<Ref<GameObject>> os(pending_destroy_.begin(), pending_destroy_.end());
    pending_destroy_.clear();
    for (auto& r : os)
      if (GameObject* o = r.get()) destroy_now(o);
  }
  if (behaviours_dirty_) compact_behaviours();
  if (pending_scene_) {
    int index = *pending_scene_;
    pending_scene_.reset();
    change_scene(index);
  }
}

void Engine::compact_behaviours() {
  behaviours_dirty_ = false;
  size_t w = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    behaviours_[i]->slot_ = w;
    behaviours_[w++] = behaviours_[i];
  }
  behaviours_.resize(w);
  // Behaviours destroyed on their own still sit in their object's list; free them now.
  for (auto& [key, o] : objects_) {
    auto& list = o->behaviours_;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& b) { return b->destroyed_; }),
               list.end());
  }
}

GameObject* Engine::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->gone() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* f = r->find_child(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::find_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->active_self()) continue;
    if (o->tag() == tag) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

Behaviour* Engine::find_behaviour(std::string_view type_name) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& b : o->behaviours_)
      if (!b->destroyed_ && type_name == b->type_name()) return b.get();
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// --- copies ------------------------------------------------------------------

nlohmann::json Engine::copy_to_json(const GameObject& original,
                                    std::unordered_map<std::string, GameObject*>& external) const {
  std::unordered_map<const GameObject*, std::string> ids;
  std::vector<const GameObject*> order{&original};
  for (size_t i = 0; i < order.size(); ++i) {
    std::string id(1, 'c');  // appended: GCC 12 warns falsely (-Wrestrict) on "c" + string
    id += std::to_string(i);
    ids[order[i]] = id;
    for (GameObject* c : order[i]->children_) order.push_back(c);
  }
  auto encode_object = [&](GameObject* o) -> nlohmann::json {
    if (auto it = ids.find(o); it != ids.end()) return it->second;
    std::string key(1, '@');
    key += std::to_string(reinterpret_cast<uintptr_t>(o));
    external[key] = o;
    return key;
  };
  RefEncoder enc;
  enc.object = encode_object;
  enc.behaviour = [&](Behaviour* b, const BehaviourSlot& slot) -> nlohmann::json {
    GameObject& o = b->game_object();
    int n = 0;
    while (Behaviour* f = slot.find(o, n)) {
      if (f == b) break;
      ++n;
    }
    std::string id = encode_object(&o).get<std::string>();
    return n ? id + ":" + std::to_string(n) : id;
  };
  std::function<nlohmann::json(const GameObject&)> write = [&](const GameObject& o) {
    nlohmann::json j;
    j["id"] = ids[&o];
    j["name"] = o.name_;
    j["tag"] = o.tag_;
    j["layer"] = o.layer_;
    j["active"] = o.active_;
    j["position"] = {o.local_position_.x, o.local_position_.y, o.local_position_.z};
    j["rotation"] = {o.local_rotation_.x, o.local_rotation_.y, o.local_rotation_.z,
                     o.local_rotation_.w};
    j["scale"] = {o.local_scale_.x, o.local_scale_.y, o.local_scale_.z};
    j["components"] = nlohmann::json::array();
    for (auto& b : o.behaviours_) {
      if (b->destroyed_) continue;
      nlohmann::json fields = nlohmann::json::object();
      FieldWriter w(fields, enc);
      b->fields(w);
      j["components"].push_back({{"type", b->type_name()}, {"enabled", b->enabled_}, {"fields", fields}});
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
  j["name"] = original.name() + "(Clone)";
  SceneBuilder b(*this, "(copy of " + original.path() + ")", active_scene_);
  b.external = std::move(external);
  GameObject* copy = nullptr;
  try {
    copy = b.build_object(j, prefabs_, parent ? parent : original.parent_, "");
    b.resolve();
  } catch (const SceneError& e) {
    log_error(e.what());
    return nullptr;
  }
  b.commit();
  return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
  GameObject* copy = instantiate(original, parent);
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
  GameObject* made = nullptr;
  try {
    made = b.build_object({{"prefab", prefab}}, prefabs_, parent, "");
    b.resolve();
  } catch (const SceneError& e) {
    log_error(e.what());
    return nullptr;
  }
  b.commit();
  return made;
}

// --- scenes ------------------------------------------------------------------

void Engine::load_scene(std::string_view name) {
  auto index = scenes_.index_of(name);
  if (!index) {
    log_error("no scene named '" + std::string(name) + "' in the build");
    return;
  }
  pending_scene_ = *index;
}

void Engine::load_scene(int build_index) {
  if (!scenes_.at(build_index)) {
    log_error("no scene with build index " + std::to_string(build_index));
    return;
  }
  pending_scene_ = build_index;
}

void Engine::load_scene_now(std::string_view name) {
  auto index = scenes_.index_of(name);
  if (!index) throw std::runtime_error("no scene named '" + std::string(name) + "' in the build");
  const SceneEntry* entry = scenes_.at(*index);
  std::string label = entry->file.empty() ? "(scene " + entry->name + ")" : entry->file.string();
  nlohmann::json doc;
  std::string text = entry->text;
  if (!entry->file.empty()) {
    std::ifstream in(entry->file);
    if (!in) throw SceneError(label, "", "cannot open the scene file");
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw SceneError(label, "", std::string("malformed JSON: ") + e.what());
  }
  SceneBuilder builder(*this, label, entry->name);
  builder.build_scene(doc);
  builder.resolve();

  for (auto& s : systems_) s->before_scene_change();
  tearing_down_ = true;
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->keep_) destroy_now(r);
  tearing_down_ = false;
  prefabs_ = builder.prefabs();
  active_scene_ = entry->name;
  active_scene_index_ = *index;
  ++scene_generation_;
  trace({{"ev", "scene"}, {"name", entry->name}, {"index", *index}});
  builder.commit();
  for (auto& s : systems_) s->after_scene_change();
}

void Engine::change_scene(int index) {
  const SceneEntry* entry = scenes_.at(index);
  if (!entry) return;
  try {
    load_scene_now(entry->name);
  } catch (const std::exception& e) {
    log_error(std::string("scene '") + entry->name + "' not loaded: " + e.what());
  }
}

}  // namespace td
