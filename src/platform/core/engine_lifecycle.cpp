// Behaviours waking, enabling, disabling and being destroyed; objects made and destroyed; the
// end of the frame. The flag rules themselves are in behaviour.h.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace td {

// --- behaviours --------------------------------------------------------------

void Engine::register_behaviour(Behaviour* b) {
  // slot_ is the index in behaviours_ and changes when the list is compacted. order_ stays fixed
  // and is the key in running_, so compaction does not disturb the call order.
  b->slot_ = behaviours_.size();
  b->order_ = next_behaviour_order_++;
  behaviours_.push_back(b);
}

// Call this after changing a flag that running() depends on. listed_ remembers whether b is in
// running_, so repeated calls neither insert nor remove twice.
void Engine::sync_running(Behaviour* b) {
  bool run = b->running();
  if (run == b->listed_) return;
  b->listed_ = run;
  if (run) {
    running_.insert(b, b->order_);
  } else {
    running_.remove(b->order_);
  }
}

void Engine::mark_destroyed(Behaviour* b) {
  b->destroyed_ = true;
  sync_running(b);
}

void Engine::unlist_behaviour(Behaviour* b) {
  // The slot is emptied, not erased, which keeps the other behaviours' indices valid until
  // compact_behaviours. The comparison keeps a stale slot_ from clearing another behaviour's
  // entry.
  if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
  behaviours_dirty_ = true;
}

void Engine::activate_behaviour(Behaviour* b) {
  if (b->destroyed_) return;
  if (!b->awoken_) {
    // Set before the callback, so an activation from within awake cannot wake it a second time.
    b->awoken_ = true;
    guarded(b, "awake", [&] { b->awake(); });
  }
  // awake may have deactivated the object or disabled the behaviour.
  if (b->enabled_ && !b->enabled_called_ && !b->destroyed_ && b->object_->active_in_hierarchy()) {
    b->enabled_called_ = true;
    sync_running(b);
    guarded(b, "on_enable", [&] { b->on_enable(); });
    // Enabling, disabling and enabling again before the start pass queues b twice;
    // run_pending_starts skips the second entry because started_ is set by then.
    if (!b->started_) pending_start_.emplace_back(b);
  }
}

void Engine::deactivate_behaviour(Behaviour* b) {
  sequencer_.stop_owner(b, false);
  if (b->enabled_called_) {
    // Cleared before on_disable, so a nested deactivation does not repeat the callback. A
    // behaviour that never had on_enable gets no on_disable.
    b->enabled_called_ = false;
    sync_running(b);
    guarded(b, "on_disable", [&] { b->on_disable(); });
  }
}

void Engine::enable_changed(Behaviour* b, bool value) {
  // On an inactive object nothing happens yet; activate_behaviour reads enabled_ when the object
  // becomes active. For the same reason enabled_ must already hold the new value when this is
  // called with true.
  if (!b->object_->built_ || !b->object_->active_in_hierarchy() || b->destroyed_) return;
  if (value) {
    activate_behaviour(b);
  } else if (b->enabled_called_) {
    // Disabling stops callbacks, not sequences.
    b->enabled_called_ = false;
    sync_running(b);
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
  // A parent that is already gone counts as none, and the new object becomes a root.
  if (parent && !parent->gone()) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Engine::remove_root(GameObject* o) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

void Engine::destroy(GameObject* object, double delay) {
  if (!object || object->gone()) return;
  if (delay > 0) {
    // Measured in game time: at time 10 a delay of 2 falls due at 12, and a time scale of 0 holds
    // it back. destroy_pending_ stays clear, so an immediate destroy can still come first.
    delayed_destroy_.push_back({time_.time + delay, object});
    return;
  }
  if (object->destroy_pending_) return;
  object->destroy_pending_ = true;
  pending_destroy_.push_back(object);
}

void Engine::destroy(Behaviour* behaviour) {
  if (!behaviour || behaviour->gone() || behaviour->destroyed_) return;
  // The same behaviour may be queued twice; destroy_behaviour_now returns early once destroyed_ is
  // set.
  pending_destroy_behaviours_.push_back(behaviour);
}

void Engine::destroy_behaviour_now(Behaviour* b) {
  if (b->destroyed_) return;
  // on_disable comes before on_destroy, and on_destroy is kept for behaviours that were woken. The
  // memory stays in the object's list until compact_behaviours.
  deactivate_behaviour(b);
  sequencer_.stop_owner(b, true);
  if (b->awoken_) guarded(b, "on_destroy", [&] { b->on_destroy(); });
  mark_destroyed(b);
  b->mark_gone();
  unlist_behaviour(b);
}

void Engine::destroy_now(GameObject* root) {
  if (!root || root->gone() || objects_.find(root) == objects_.end()) return;
  // Collects the subtree first, parents before children. The passes below then disable every
  // behaviour before the first on_destroy, so these callbacks can still reach the rest of the
  // subtree in memory.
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
      mark_destroyed(raw);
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
  // Everything is marked gone and unlisted before the first object is freed, so behaviours_ holds
  // no pointer into the freed subtree.
  for (GameObject* o : subtree) {
    for (auto& b : o->behaviours_) {
      b->mark_gone();
      unlist_behaviour(b.get());
    }
    o->mark_gone();
  }
  for (GameObject* o : subtree) objects_.erase(o);
}

// Runs no callbacks and leaves roots_ and the parent's child list alone, so the object must not be
// linked in either.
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
    // In place: destroy() with no delay never adds to this list.
    std::erase_if(delayed_destroy_, [&](DelayedDestroy& d) {
      if (!d.object) return true;
      if (d.at > time_.time + kClockSlack) return false;
      // Only queues the object; the loop below destroys it in this same frame.
      destroy(d.object.get());
      return true;
    });
  }
  // Callbacks may request more destruction, so this repeats until both queues are empty. Each
  // batch is taken out before its callbacks run, and new requests go into the next round.
  while (!pending_destroy_.empty() || !pending_destroy_behaviours_.empty()) {
    std::vector<Ref<Behaviour>> bs(pending_destroy_behaviours_.begin(),
                                   pending_destroy_behaviours_.end());
    pending_destroy_behaviours_.clear();
    for (auto& r : bs)
      if (Behaviour* b = r.get()) destroy_behaviour_now(b);
    // Handles, because one destruction can take a later entry with it: if a parent and its child
    // are both queued, the child is gone by its turn.
    std::vector<Ref<GameObject>> os(pending_destroy_.begin(), pending_destroy_.end());
    pending_destroy_.clear();
    for (auto& r : os)
      if (GameObject* o = r.get()) destroy_now(o);
  }
  if (behaviours_dirty_) compact_behaviours();
  if (pending_scene_) {
    int index = *pending_scene_;
    // Reset before the change, so a load requested while it runs is kept for a later frame end.
    pending_scene_.reset();
    change_scene(index);
  }
}

void Engine::compact_behaviours() {
  behaviours_dirty_ = false;
  // w never passes i, so live entries slide down in place and keep their order: [A, null, C]
  // becomes [A, C], and C's slot_ goes from 2 to 1.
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

}  // namespace td
