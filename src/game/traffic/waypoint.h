#pragma once
// A marker on a path. Its object's world position is where movers head; the rest says what a
// mover does on arrival. Colour, radius and icon only draw the path in an editor.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/vec2.h"

namespace game {

class Waypoint : public td::Behaviour {
  TD_BEHAVIOUR(Waypoint)
 public:
  td::Color color{0, 0, 0, 0};
  float radius = 0.25f;  // m, marker sphere (drawing only)
  std::string iconName;
  float delay = 0;               // s of game time, >= 0: the mover waits this long on arrival
  float angle = 0;               // degrees: the mover's roll here, blended between waypoints
  std::string callFunction;      // message sent to the mover's object on arrival ("" none)
  std::string callExitFunction;  // message sent when it moves on ("" none)
  float newMoverSpeed = 0;       // units/s; above 0 it becomes the mover's base speed

  td::Vec3 position() const { return game_object().position(); }

  void fields(td::Fields& f) override;
};

}  // namespace game
