// A hurdle: a red and white striped board on two legs, 2 m wide across x.
#include "platform/render/models/model_parts.h"

namespace td::models {

Model hurdle() {
  Model m;
  Part board = part(Primitive::box, {0, 0.85f, 0}, {2.0f, 0.3f, 0.08f}, {1, 1, 1});
  board.texture = TextureKind::stripes;
  m.push_back(board);
  for (float x : {-0.85f, 0.85f}) {
    m.push_back(part(Primitive::box, {x, 0.5f, 0}, {0.08f, 1.0f, 0.08f}, rgb(0xE6E6E6)));
    m.push_back(part(Primitive::box, {x, 0.03f, 0}, {0.1f, 0.06f, 0.6f}, rgb(0x30343A)));
  }
  return m;
}

}  // namespace td::models
