// Signalised junctions: on every approach a signal head with its three lamps, the volume that
// starts the light cycle, the rule-check volume at the stop line and a zebra crossing; and the
// lane-rule volumes along the centre lines the layout marks.
#include <algorithm>

#include "game/town/build_context.h"
#include "game/town/town_looks.h"

namespace game::town {

namespace {
constexpr float kActivateDistance = 25;  // m before the stop line
constexpr float kVolumeHeight = 4;
constexpr float kLampSpacing = 0.45f;     // m between lamp centres
constexpr float kHeadHeight = 4.2f;       // m, the top lamp
constexpr float kLaneVolumeWidth = 0.6f;  // m across the centre line
constexpr float kLaneVolumeInset = 8;     // m kept free at each end, where cars turn

json trigger(Build& b, const std::string& id, const std::string& name, td::Vec3 at, td::Vec3 size,
             const char* tag) {
  json o = object(id, name, at);
  if (*tag) o["tag"] = tag;
  box_collider(o, size, true);
  return std::move(b.count(o));
}

json lamp(Build& b, const std::string& id, const char* name, float y, const Look& look) {
  json o = object(id, name, {0, y, 0});
  renderer(o, look, {0.3f, 0.3f, 0.3f}, b.options);
  return std::move(b.count(o));
}

// Sees `r` as running into `j`, so that s.end is its mouth at the junction and s.right the side
// incoming cars drive on. The group sits at the origin, so its parts take town coordinates, while
// the lamps are placed relative to the head.
void approach(Build& b, const Junction& j, const Road& r, json& into) {
  const Layout& l = b.layout;
  const Span forward = span(l, r);
  const Span s = r.to == j.id ? forward : reversed(forward);  // running into the junction
  const bool left_turn =
      std::find(j.left_turn_from.begin(), j.left_turn_from.end(), r.id) != j.left_turn_from.end();
  const std::string id = "town.signal." + j.id + "." + r.id;
  // Middle of the incoming half: with a half_width of 7 the volumes sit 3.5 m right of the centre
  // line and, being half_width across, reach from that line to the road's edge.
  const td::Vec3 incoming = s.right * (s.half_width / 2);

  json group = object(id, "Signal_" + j.id + "_" + r.id, {});
  json& parts = children(b.count(group));

  // The head's centre is at 4.2 - 2 = 2.2 m, so lamps 2, 1.55 and 1.1 above it end up at 4.2, 3.75
  // and 3.3 m.
  json head = object(id + ".head", "SignalHead",
                     s.end + s.right * (s.half_width + 1.0f) + td::Vec3{0, kHeadHeight - 2, 0});
  capsule_collider(head, 0.12f, kHeadHeight);
  renderer(head, looks::kPole, {0.2f, kHeadHeight, 0.2f}, b.options);
  json& lamps = children(b.count(head));
  // Filled by position, so the order must follow SignalPlace's fields. The objects below take
  // their ids from here, which keeps the list and the scene in step.
  SignalPlace place{j.id,           r.id,          id + ".red",
                    id + ".yellow", id + ".green", id + ".activate",
                    id + ".check",  left_turn};
  lamps.push_back(lamp(b, place.red, "Red", 2, looks::kRedLamp));
  lamps.push_back(lamp(b, place.yellow, "Yellow", 2 - kLampSpacing, looks::kYellowLamp));
  lamps.push_back(lamp(b, place.green, "Green", 2 - 2 * kLampSpacing, looks::kGreenLamp));
  parts.push_back(std::move(head));

  // Keeps the volume on a short road: a length of 30 m gives 18 m before the end, and from about
  // 42 m up the full 25 applies.
  const float before = std::min(kActivateDistance, s.length * 0.6f);
  parts.push_back(trigger(b, place.activate, "Activate",
                          s.end - s.dir * before + incoming + td::Vec3{0, kVolumeHeight / 2, 0},
                          oriented(s, 4, kVolumeHeight, s.half_width), ""));
  // Centred 1 m past the road's end and 2 m long, so it begins right where the road stops.
  parts.push_back(trigger(b, place.rule_check, "RuleCheck",
                          s.end + s.dir * 1.0f + incoming + td::Vec3{0, kVolumeHeight / 2, 0},
                          oriented(s, 2, kVolumeHeight, s.half_width),
                          left_turn ? "LeftTurnTrigger" : ""));
  if (b.options.renderers) {
    json zebra = object(id + ".zebra", "Zebra", s.end - s.dir * 2.0f + td::Vec3{0, 0.02f, 0});
    renderer(zebra, looks::kZebra, oriented(s, 3, 0.02f, 2 * s.half_width), b.options);
    parts.push_back(std::move(b.count(zebra)));
  }
  into.push_back(std::move(group));
  b.town.signals.push_back(std::move(place));
}
}  // namespace

void build_signals(Build& b, json& into) {
  const Layout& l = b.layout;
  for (const Junction& j : l.junctions) {
    if (!j.signal) continue;
    // A road between two signalised junctions gets an approach at each end.
    for (const Road& r : l.roads)
      if (r.from == j.id || r.to == j.id) approach(b, j, r, into);
  }
  for (const Road& r : l.roads) {
    if (!r.lane_rule) continue;
    const Span s = span(l, r);
    // A 100 m road gets a volume 84 m long; at 16 m or less nothing is left between the insets,
    // and the road gets none.
    const float along = s.length - 2 * kLaneVolumeInset;
    if (along <= 0) continue;
    into.push_back(trigger(b, "town.lanerule." + r.id, "LaneRule_" + r.id,
                           (s.start + s.end) * 0.5f + td::Vec3{0, kVolumeHeight / 2, 0},
                           oriented(s, along, kVolumeHeight, kLaneVolumeWidth), "LaneTrigger"));
  }
}

}  // namespace game::town
