// After each step: who overlaps which trigger, and which collider pairs began touching.
#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td::phys {

namespace {
// Serials give an order that does not depend on memory addresses, so events come out the same way
// on each run.
bool by_serial(const Collider* a, const Collider* b) {
  return a->runtime().serial < b->runtime().serial;
}
}  // namespace

// Runs the narrow phase over each trigger's own pair cache, collects the colliders that really
// overlap, and compares them with the previous step's list to tell exits, entries and stays apart.
void WorldImpl::gather_trigger_events(std::vector<PendingEvent>& out) {
  if (triggers.empty()) return;
  btManifoldArray manifolds;
  std::vector<Collider*> now;
  dispatcher.triggers_allowed = true;
  for (Collider* t : triggers) {
    auto& r = t->runtime();
    auto* ghost = static_cast<btPairCachingGhostObject*>(r.object.get());
    // Triggers without a body were already placed by sync_colliders() before the step.
    if (r.body && t->game_object().pose_version() != r.pose_version) {
      // Riding on a body that just moved: test where it is now.
      ghost->setWorldTransform(collider_world_transform(*t));
      // The bounds must move before the pairs are read, or the test would use neighbours of the
      // old place.
      world.updateSingleAabb(ghost);
      r.pose_version = t->game_object().pose_version();
    }
    btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
    dispatcher.dispatchAllCollisionPairs(cache, world.getDispatchInfo(), &dispatcher);
    now.clear();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      // No algorithm means the narrow phase has nothing to report for this pair.
      if (!pairs[i].m_algorithm) continue;
      // getAllContactManifolds() appends, so the previous pair's manifolds must go first.
      manifolds.resize(0);
      pairs[i].m_algorithm->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* mf = manifolds[m];
        // The ghost can be on either side, and the contact index used below must be the other
        // object's.
        bool ghost_first = mf->getBody0() == ghost;
        const btCollisionObject* other = ghost_first ? mf->getBody1() : mf->getBody0();
        for (int j = 0; j < mf->getNumContacts(); ++j) {
          const btManifoldPoint& pt = mf->getContactPoint(j);
          // Bullet also keeps points across a small gap; a positive distance is not an overlap.
          if (pt.getDistance() > 0) continue;
          if (Collider* oc = collider_at(other, ghost_first ? pt.m_index1 : pt.m_index0))
            now.push_back(oc);
        }
      }
    }
    // A collider is listed once per contact point; sorting brings the repeats together for
    // unique() and gives set_difference() the order it needs.
    std::sort(now.begin(), now.end(), by_serial);
    now.erase(std::unique(now.begin(), now.end()), now.end());
    auto& was = r.overlaps;
    std::vector<Collider*> gone, fresh;
    // With {2, 5} before and {5, 9} now, 2 exits, 9 enters, and both 5 and 9 stay: a newcomer gets
    // enter and stay in the same step.
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(gone),
                        by_serial);
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(fresh),
                        by_serial);
    for (Collider* o : gone) out.push_back(make_event(EventKind::trigger_exit, t, o));
    for (Collider* o : fresh) out.push_back(make_event(EventKind::trigger_enter, t, o));
    for (Collider* o : now) out.push_back(make_event(EventKind::trigger_stay, t, o));
    was = now;
  }
  dispatcher.triggers_allowed = false;
}

// Collects all touching points, groups them by collider pair, and reports only pairs absent from
// the previous step. A pair that parts and meets again is reported again.
void WorldImpl::gather_collision_events(std::vector<PendingEvent>& out) {
  std::vector<Touch>& now = touches_scratch;
  now.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // A trigger's own narrow phase leaves its manifolds here too; those are overlaps, not touches.
    if (m->getBody0()->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        m->getBody1()->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
      continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Unlike triggers, a small gap below the contact offset counts as touching.
      if (pt.getDistance() >= settings.contact_offset) continue;
      Collider* a = collider_at(m->getBody0(), pt.m_index0);
      Collider* b = collider_at(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      RawContact c{pt.getPositionWorldOnA(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB,
                   pt.getDistance()};
      uint64_t sa = a->runtime().serial, sb = b->runtime().serial;
      // The lower serial goes first, so a pair has one key whichever way round Bullet holds it.
      // Swapping sides also swaps the points and flips the normal.
      if (sa > sb) {
        std::swap(a, b);
        std::swap(sa, sb);
        c = {c.on_b, c.on_a, -c.normal_on_b, c.distance};
      }
      now.push_back({a, b, sa, sb, c, now.size()});
    }
  }
  // A total order (found order last): the same as a stable sort, without its buffer.
  std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) {
    if (x.sa != y.sa) return x.sa < y.sa;
    if (x.sb != y.sb) return x.sb < y.sb;
    if (x.contact.distance != y.contact.distance)
      return x.contact.distance < y.contact.distance;  // deepest first
    return x.order < y.order;
  });
  std::vector<std::pair<uint64_t, uint64_t>>& pairs = pairs_scratch;
  pairs.clear();
  // Each pass handles one run of equal pairs, from i up to but not including j. The sort put its
  // deepest contact first.
  for (size_t i = 0; i < now.size();) {
    size_t j = i;
    while (j < now.size() && now[j].sa == now[i].sa && now[j].sb == now[i].sb) ++j;
    std::pair<uint64_t, uint64_t> key{now[i].sa, now[i].sb};
    pairs.push_back(key);
    // The search needs `touching` sorted, which holds because keys are appended in the sorted
    // order of `now`.
    if (!std::binary_search(touching.begin(), touching.end(), key)) {
      PendingEvent e = make_event(EventKind::collision, now[i].a, now[i].b);
      for (size_t k = i; k < j; ++k) e.contacts.push_back(now[k].contact);
      out.push_back(std::move(e));
    }
    i = j;
  }
  // Swapping keeps the storage of both lists for the next step.
  touching.swap(pairs);
}

}  // namespace td::phys
