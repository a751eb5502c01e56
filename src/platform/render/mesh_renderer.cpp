/*
 * Keeps a per-engine list of enabled renderers and turns each one's settings into a cached list of
 * parts. Enabling and disabling edit the list, while model() rebuilds the parts on demand when a
 * setting it compares has changed, so setters need not notify anyone.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace td {
namespace {

struct RendererList : EngineSystem {
  std::vector<MeshRenderer*> list;
};

// Created on first use, so no set-up call is needed before the first renderer comes on.
RendererList& renderer_list(Engine& engine) {
  auto* l = engine.system<RendererList>();
  return l ? *l : *engine.add_system(std::make_unique<RendererList>());
}

// Primitives are tried first; a model name is tested by building the model and throwing it away.
bool known_mesh(const std::string& name) {
  return primitive_named(name) || build_model(name, 0, Vec3::one());
}

}  // namespace

// Each check comes after the call for its field, so it judges the value that call left there.
void MeshRenderer::fields(Fields& f) {
  f("mesh", mesh);
  if (!known_mesh(mesh)) f.invalid("mesh", "unknown mesh '" + mesh + "'");
  f("color", color);
  f("texture", texture);
  if (!texture_named(texture)) f.invalid("texture", "unknown texture '" + texture + "'");
  f("size", size);
  if (size.x < 0 || size.y < 0 || size.z < 0) f.invalid("size", "size must not be negative");
  f("center", center);
  f("variant", variant);
  if (variant < 0 || variant > 99) f.invalid("variant", "variant must be 0 to 99");
  f("glow", glow);
  if (glow < 0 || glow > 1) f.invalid("glow", "glow must be 0 to 1");
  f("cast_shadows", cast_shadows);
  // A signal's lamp at start (-1 none, 0 red, 1 amber, 2 green); a controller may change it.
  f("signal", look.signal);
  if (static_cast<int>(look.signal) < -1 || static_cast<int>(look.signal) > 2)
    f.invalid("signal", "signal must be -1 to 2");
}

void MeshRenderer::on_enable() {
  renderer_list(engine()).list.push_back(this);
}

// Keeps the order of the remaining renderers, and does nothing if this one is not listed.
void MeshRenderer::on_disable() {
  auto& l = renderer_list(engine()).list;
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// The reference points at the cache, so a later rebuild changes what it shows.
const Model& MeshRenderer::model() {
  if (mesh == built_mesh_ && variant == built_variant_ && size == built_size_ &&
      color == built_color_ && texture == built_texture_)
    return model_;
  built_mesh_ = mesh, built_variant_ = variant, built_size_ = size;
  built_color_ = color, built_texture_ = texture, built_glow_ = glow;
  if (auto p = primitive_named(mesh)) {
    Part part;
    part.mesh = *p;
    part.position = center;
    part.size = size;
    part.color = color;
    part.texture = texture_named(texture).value_or(TextureKind::none);
    part.shine = is_ground_texture(part.texture) ? 0.0f : 0.1f;
    part.glow = glow;
    model_ = {part};
  } else {
    // An unknown name gives an empty model with a bound radius of 0.
    model_ = build_model(mesh, variant, size).value_or(Model{});
    for (Part& p : model_) p.position += center;
  }
  bound_radius_ = 0;
  // Half a part's diagonal covers it however it is turned: size (2, 1, 2) has length 3, so at 2 m
  // from the origin it reaches 3.5 m.
  for (const Part& p : model_)
    bound_radius_ = std::max(bound_radius_, p.position.length() + p.size.length() / 2);
  return model_;
}

const std::vector<MeshRenderer*>& mesh_renderers(Engine& engine) {
  return renderer_list(engine).list;
}

}  // namespace td
