/*
 * Binds a waypoint's settings to their names; each string is the key for the member beside it.
 */
#include "game/traffic/waypoint.h"

#include "platform/ui/ui_fields.h"

namespace game {

void Waypoint::fields(td::Fields& f) {
  td::color_field(f, "color", color);
  f("radius", radius);
  f("iconName", iconName);
  f("delay", delay);
  f("angle", angle);
  f("callFunction", callFunction);
  f("callExitFunction", callExitFunction);
  f("newMoverSpeed", newMoverSpeed);
}

}  // namespace game
