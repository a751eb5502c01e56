#include "game/traffic/waypoints_holder.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_fields.h"

namespace game {

namespace {

// Depth first, a parent before its children, siblings in order; inactive branches are skipped.
// The scene hierarchy is finite and loaded without cycles, so the recursion ends.
void collect(const td::GameObject& o, std::vector<td::Ref<Waypoint>>& out) {
  if (!o.active_in_hierarchy()) return;
  for (Waypoint* w : o.get_components<Waypoint>()) out.emplace_back(w);
  for (const td::GameObject* c : o.children()) collect(*c, out);
}

}  // namespace

void WaypointsHolder::awake() {
  if (waypoints.empty()) collect(game_object(), waypoints);
  Clean();
}

void WaypointsHolder::Clean() {
  std::erase_if(waypoints, [](const td::Ref<Waypoint>& w) { return !w; });
}

void WaypointsHolder::AddWaypoint(Waypoint* _newWaypoint) {
  waypoints.emplace_back(_newWaypoint);
}

void WaypointsHolder::CreateWaypoint(td::Vec3 _position, const std::string& name) {
  td::GameObject* o = engine().create_object(name, &game_object());
  o->set_position(_position);
  AddWaypoint(o->add_component<Waypoint>());
}

void WaypointsHolder::fields(td::Fields& f) {
  td::color_field(f, "color", color);
  f("waypoints", waypoints);
  f("colorizeWaypoints", colorizeWaypoints);
  f.on("Clean", this, &WaypointsHolder::Clean);
}

}  // namespace game
