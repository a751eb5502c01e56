// A traffic signal: a dark pole and housing with red, amber and green lamps 3.6, 3.3 and 3.0 m
// up, facing -z (towards traffic that drives along +z up to it).
#include "platform/render/models/model_parts.h"

namespace td::models {

Model traffic_signal() {
  Model m;
  m.push_back(part(Primitive::cylinder, {0, 1.5f, 0}, {0.14f, 3.0f, 0.14f}, rgb(0x3B3F45)));
  m.push_back(part(Primitive::box, {0, 3.3f, 0}, {0.42f, 1.0f, 0.32f}, rgb(0x24272B)));
  const PartRole roles[] = {PartRole::lamp_red, PartRole::lamp_amber, PartRole::lamp_green};
  const int colours[] = {0xFF3B30, 0xFFB020, 0x34D058};
  for (int i = 0; i < 3; ++i) {
    Part lamp = part(Primitive::sphere, {0, 3.6f - 0.3f * i, -0.15f}, {0.24f, 0.24f, 0.1f},
                     rgb(colours[i]));
    lamp.role = roles[i];
    lamp.shine = 0.6f;
    m.push_back(lamp);
  }
  return m;
}

}  // namespace td::models
