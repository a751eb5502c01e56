#pragma once
// A model built by code: primitives placed in the object's frame. Parts with a role change with
// the object's live state (wheels spin and steer, lamps light).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace td {

enum class PartRole : uint8_t {
  none,
  wheel_front_left,
  wheel_front_right,
  wheel_rear_left,
  wheel_rear_right,
  brake_lamp,      // dim red, bright while braking
  indicator_left,  // amber, blinking with the indicator
  indicator_right,
  lamp_red,  // traffic signal lamps: bright when the signal shows them
  lamp_amber,
  lamp_green,
};

struct Part {
  Primitive mesh = Primitive::box;
  Vec3 position;  // m, object frame: the part's centre
  Quat rotation;
  Vec3 size{1, 1, 1};   // m, full extents
  Vec3 color{1, 1, 1};  // linear-ish rgb, [0, 1]
  TextureKind texture = TextureKind::none;
  float glow = 0;      // [0, 1]: share of the colour shown regardless of light
  float shine = 0.2f;  // [0, 1]: specular strength
  PartRole role = PartRole::none;
};

using Model = std::vector<Part>;

// Which lamp a traffic signal shows.
enum class SignalLamp : int32_t { none = -1, red = 0, amber = 1, green = 2 };

// What a model's moving parts show this frame; the front end or the game fills it in.
struct LiveLook {
  float wheel_spin = 0;  // radians the wheels have turned
  float steer = 0;       // radians the front wheels point, + to the right
  bool braking = false;
  bool indicator_left = false;  // lamp lit right now (the blink already applied)
  bool indicator_right = false;
  SignalLamp signal = SignalLamp::red;
};

// Models by name: "car", "traffic_signal", "street_lamp", "tree", "hurdle", "building",
// "pedestrian". `variant` picks colours and sizes; `size` is the object's extent where a model
// scales to it (building footprint and height), ignored by the others. Null for other names.
std::optional<Model> build_model(std::string_view name, int variant, Vec3 size);

// The part as drawn with the live state applied: its pose in the object's frame, colour and glow.
struct PartPose {
  Vec3 position;
  Quat rotation;
  Vec3 color;
  float glow = 0;
};
PartPose pose_part(const Part& part, const LiveLook& look);

}  // namespace td
