#pragma once
// A marker on a path. Its object's world position is where movers head; the rest says what a
// mover does on arrival. Colour, radius and icon only draw the path in an editor.
#include <string>

#include "platform/core/behaviour.h"

namespace game {

// RGBA, each channel 0..1.
struct PathColor {
  float r = 0, g = 0, b = 0, a = 0;
  void fields(td::Fields& f) {
    f("r", r);
    f("g", g);
    f("b", b);
    f("a", a);
  }
};

class Waypoint : public td::Behaviour {
  TD_BEHAVIOUR(Waypoint)
 public:
  PathColor color;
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
