// A car: body, cabin with tinted windows, four wheels with hubs, head and tail lamps, indicators.
// Origin on the ground midway between the axles, +z forward; the vehicle kit's default geometry.
#include "platform/render/models/model_parts.h"

namespace td::models {
namespace {

constexpr float kWheelbase = 2.6f, kTrack = 1.6f, kWheelRadius = 0.35f;

// Player cars in strong colours; variants 5 and on are the muted traffic colours.
constexpr int kBodyColours[] = {0xD7263D, 0x1F6FD1, 0xF2C230, 0xF4F4F0, 0x2E9E4F,
                                0x8C8F94, 0x6B7A8F, 0x9B8B72, 0x5E6B5A, 0xA7A9AC};

}  // namespace

Model car(int variant) {
  const Vec3 body = rgb(pick(kBodyColours, variant));
  Model m;
  Part lower = part(Primitive::box, {0, 0.62f, 0}, {1.8f, 0.62f, 4.2f}, body);
  lower.shine = 0.8f;
  m.push_back(lower);
  Part bonnet = part(Primitive::box, {0, 0.98f, 1.35f}, {1.72f, 0.12f, 1.3f}, body);
  bonnet.shine = 0.8f;
  m.push_back(bonnet);
  Part windows = part(Primitive::box, {0, 1.2f, -0.25f}, {1.56f, 0.52f, 2.1f}, rgb(0x1C2430));
  windows.shine = 1.0f;
  m.push_back(windows);
  Part roof = part(Primitive::box, {0, 1.49f, -0.3f}, {1.6f, 0.08f, 1.9f}, body);
  roof.shine = 0.8f;
  m.push_back(roof);
  m.push_back(
      part(Primitive::box, {0, 0.38f, 2.12f}, {1.7f, 0.16f, 0.1f}, rgb(0x2A2A2A)));  // bumper
  m.push_back(part(Primitive::box, {0, 0.38f, -2.12f}, {1.7f, 0.16f, 0.1f}, rgb(0x2A2A2A)));

  for (float side : {-1.0f, 1.0f}) {
    Part head =
        part(Primitive::box, {side * 0.62f, 0.78f, 2.11f}, {0.36f, 0.14f, 0.04f}, {1, 1, 0.94f});
    head.glow = 0.9f;
    m.push_back(head);
    Part tail =
        part(Primitive::box, {side * 0.62f, 0.8f, -2.11f}, {0.36f, 0.14f, 0.04f}, rgb(0xB0141E));
    tail.role = PartRole::brake_lamp;
    m.push_back(tail);
    for (float end : {-1.0f, 1.0f}) {
      Part ind = part(Primitive::box, {side * 0.86f, 0.8f, end * 2.1f}, {0.1f, 0.1f, 0.06f},
                      rgb(0xF29E1F));
      ind.role = side < 0 ? PartRole::indicator_left : PartRole::indicator_right;
      m.push_back(ind);
    }
  }

  const Quat kAxleAlongX = Quat::axis_angle(Vec3{0, 0, 1}, 1.5707963f);
  const PartRole roles[] = {PartRole::wheel_front_left, PartRole::wheel_front_right,
                            PartRole::wheel_rear_left, PartRole::wheel_rear_right};
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 ? 0.5f : -0.5f) * kTrack, z = (i < 2 ? 0.5f : -0.5f) * kWheelbase;
    Part tyre = part(Primitive::cylinder, {x, kWheelRadius, z},
                     {2 * kWheelRadius, 0.26f, 2 * kWheelRadius}, rgb(0x151515));
    tyre.rotation = kAxleAlongX;
    tyre.shine = 0.05f;
    tyre.role = roles[i];
    m.push_back(tyre);
    // The hub is a ring on the outer face; a stripe across it shows the wheel turning.
    Part hub = part(Primitive::cylinder, {x + (x > 0 ? 0.1f : -0.1f), kWheelRadius, z},
                    {0.4f, 0.08f, 0.4f}, rgb(0x9A9DA3));
    hub.rotation = kAxleAlongX;
    hub.role = roles[i];
    m.push_back(hub);
    Part spoke = part(Primitive::box, {x + (x > 0 ? 0.14f : -0.14f), kWheelRadius, z},
                      {0.03f, 0.42f, 0.08f}, rgb(0x5A5D63));
    spoke.role = roles[i];
    m.push_back(spoke);
  }
  return m;
}

}  // namespace td::models
