/*
 * Looks up models by name and works out how each part appears under the object's live state. The
 * built model stays unchanged: pose_part copies a part's pose and adjusts the copy by role, so it
 * can be called afresh for every frame.
 */
#include "platform/render/model.h"

#include "platform/render/models/model_parts.h"

namespace td {
namespace {

bool is_wheel(PartRole r) {
  return r == PartRole::wheel_front_left || r == PartRole::wheel_front_right ||
         r == PartRole::wheel_rear_left || r == PartRole::wheel_rear_right;
}

// A lamp part: its own colour dimmed while off, brightened and glowing while on.
void light(PartPose& p, bool on) {
  // Replaces the part's own glow, so an unlit lamp depends wholly on scene light.
  p.color = on ? p.color : p.color * 0.35f;
  p.glow = on ? 1.0f : 0.0f;
}

}  // namespace

// Names must match exactly. An empty optional marks an unknown name, which known_mesh relies on to
// reject it.
std::optional<Model> build_model(std::string_view name, int variant, Vec3 size) {
  if (name == "car") return models::car(variant);
  if (name == "traffic_signal") return models::traffic_signal();
  if (name == "street_lamp") return models::street_lamp();
  if (name == "tree") return models::tree(variant);
  if (name == "hurdle") return models::hurdle();
  if (name == "building") return models::building(variant, size);
  if (name == "pedestrian") return models::pedestrian(variant);
  return std::nullopt;
}

PartPose pose_part(const Part& part, const LiveLook& look) {
  PartPose p{part.position, part.rotation, part.color, part.glow};
  // Wheels return early with colour and glow untouched.
  if (is_wheel(part.role)) {
    bool front =
        part.role == PartRole::wheel_front_left || part.role == PartRole::wheel_front_right;
    Quat spin = Quat::axis_angle(Vec3::right(), look.wheel_spin);
    Quat steer = front ? Quat::axis_angle(Vec3::up(), look.steer) : Quat::identity();
    // Applied right to left: the part's own rotation, then the spin about the x axle, then the
    // steer about up. Steering last turns the axle with the wheel; the other order would spin a
    // steered wheel about the car's axis.
    p.rotation = steer * spin * part.rotation;
    return p;
  }
  switch (part.role) {
    case PartRole::brake_lamp:
      // Tail lamps glow a little always and brightly under braking.
      p.color = look.braking ? Vec3{1, 0.15f, 0.12f} : part.color;
      p.glow = look.braking ? 1.0f : 0.35f;
      break;
    case PartRole::indicator_left:
      light(p, look.indicator_left);
      break;
    case PartRole::indicator_right:
      light(p, look.indicator_right);
      break;
    case PartRole::lamp_red:
      light(p, look.signal == SignalLamp::red);
      break;
    case PartRole::lamp_amber:
      light(p, look.signal == SignalLamp::amber);
      break;
    case PartRole::lamp_green:
      light(p, look.signal == SignalLamp::green);
      break;
    // Parts without a live role keep their built look.
    default:
      break;
  }
  return p;
}

}  // namespace td
