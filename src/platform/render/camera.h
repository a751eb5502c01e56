#pragma once
// A view into the world. The front end draws through the enabled camera with the highest depth
// (ties: the one that came on last); a cut-scene turns the driving camera off and its own on.
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace td {

struct CameraSettings {
  float field_of_view = 60;  // degrees, vertical, (1, 179)
  float near_clip = 0.3f;    // m, > 0
  float far_clip = 1000;     // m, > near_clip
  int32_t depth = 0;         // higher draws over lower
  void fields(Fields& f);
};

class Camera : public Behaviour {
  TD_BEHAVIOUR(Camera)
 public:
  CameraSettings settings;

  void fields(Fields& f) override { settings.fields(f); }
  void on_enable() override;

  uint64_t enabled_serial() const { return serial_; }

 private:
  uint64_t serial_ = 0;
};

// The camera the front end shows, or null when none is enabled and active.
Camera* current_camera(const Engine& engine);

void register_render_components(ComponentRegistry& registry);

}  // namespace td
