#pragma once
// A path: an ordered list of waypoints, index 0 its start. An entry goes missing when its
// marker object is destroyed; movers warn about such gaps until Clean drops them.
#include <string>
#include <vector>

#include "game/traffic/waypoint.h"

namespace game {

class WaypointsHolder : public td::Behaviour {
  TD_BEHAVIOUR(WaypointsHolder)
 public:
  td::Color color{0, 1, 0, 0.5f};
  std::vector<td::Ref<Waypoint>> waypoints;
  bool colorizeWaypoints = true;

  // Null for a missing entry or an index outside the list.
  Waypoint* at(int index) const {
    return index >= 0 && static_cast<size_t>(index) < waypoints.size() ? waypoints[index].get()
                                                                       : nullptr;
  }
  int count() const { return static_cast<int>(waypoints.size()); }

  // An empty list takes the waypoints of this object and its active descendants, depth first.
  void awake() override;
  void Clean();
  void AddWaypoint(Waypoint* _newWaypoint);
  void CreateWaypoint(td::Vec3 _position, const std::string& name);

  void fields(td::Fields& f) override;
};

}  // namespace game
