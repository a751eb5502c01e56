#include "game/traffic/waypoint.h"

namespace game {

void Waypoint::fields(td::Fields& f) {
  f("color", color);
  f("radius", radius);
  f("iconName", iconName);
  f("delay", delay);
  f("angle", angle);
  f("callFunction", callFunction);
  f("callExitFunction", callExitFunction);
  f("newMoverSpeed", newMoverSpeed);
}

}  // namespace game
