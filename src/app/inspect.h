#pragma once
// What the trace's dump and pose events show of a behaviour or an object.
#include <nlohmann/json.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace app {

// Every declared field of `b`: an object reference as {"path", "active"}, a behaviour reference
// as {"path", "enabled"} plus its own visible state, lists as arrays.
nlohmann::json declared_fields(td::Behaviour& b);
// {"ev": "dump", "class", "path", "fields"}
nlohmann::json dump_event(td::Behaviour& b);
// {"ev": "pose", "path", "position", "rotation", "velocity"}
nlohmann::json pose_event(const td::GameObject& o, td::Vec3 velocity);

}  // namespace app
