#pragma once
// Draws its object as a built-in mesh or a model built by code. Colliders are not drawn; an
// object shows only through its renderers.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/model.h"

namespace td {

class MeshRenderer : public Behaviour {
  TD_BEHAVIOUR(MeshRenderer)
 public:
  std::string mesh = "box";  // a primitive ("box", "cylinder", ...) or a model ("car", "tree", ...)
  Vec3 color{0.8f, 0.8f, 0.8f};  // rgb, each [0, 1]; multiplies the texture (models keep their own)
  std::string texture;           // "" or a generated texture: "road", "grass", "brick", ...
  Vec3 size{1, 1, 1};            // m, the primitive's full extents (a building's block)
  Vec3 center;                   // m, object frame
  int32_t variant = 0;           // [0, 99]: a model's colours and shape
  float glow = 0;  // [0, 1]: a primitive's share of colour shown regardless of light (lamps)
  bool cast_shadows = true;
  LiveLook look;  // moving parts, set each frame by whoever drives the object

  void fields(Fields& f) override;
  void on_enable() override;
  void on_disable() override;

  // The parts to draw in the object's frame; rebuilt when mesh, variant or size change.
  const Model& model();
  // m, object frame before scale: a sphere round the origin holding every part.
  float bound_radius() {
    model();
    return bound_radius_;
  }

 private:
  Model model_;
  float bound_radius_ = 0;
  std::string built_mesh_;
  int32_t built_variant_ = -1;
  Vec3 built_size_;
  Vec3 built_color_;
  float built_glow_ = -1;
  std::string built_texture_;
};

// Every enabled renderer of the engine, in the order they came on.
const std::vector<MeshRenderer*>& mesh_renderers(Engine& engine);

}  // namespace td
