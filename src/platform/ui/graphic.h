#pragma once
// Things the front end draws: plain images and panels, pictures with a fill amount, text
// labels. A graphic is shown while its behaviour is enabled and its object active.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/vec2.h"

namespace td {

class Graphic : public Behaviour {
 public:
  Color color;
  // Catches the pointer (and so hides what lies below it from pointer events).
  bool raycast_target = true;

  bool visible() const { return is_active_and_enabled(); }

 protected:
  void graphic_fields(Fields& f);
};

enum class FillMethod { horizontal, vertical, radial };

// A picture by name. The fill amount shows part of it: horizontal fills from the left,
// vertical from the bottom, radial clockwise from the top.
class Image : public Graphic {
  TD_BEHAVIOUR(Image)
 public:
  std::string sprite;  // picture name, "" for a plain coloured rectangle
  FillMethod fill_method = FillMethod::horizontal;

  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float fill);  // held within 0..1

  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  float fill_amount_ = 1;
};

// A plain background: an image that is a translucent white rectangle unless told otherwise.
class Panel : public Image {
  TD_BEHAVIOUR(Panel)
 public:
  Panel() { color = {1, 1, 1, 0.39f}; }
};

enum class TextAlign {
  top_left,
  top,
  top_right,
  left,
  center,
  right,
  bottom_left,
  bottom,
  bottom_right
};

class Text : public Graphic {
  TD_BEHAVIOUR(Text)
 public:
  std::string text;
  int32_t font_size = 36;  // reference pixels
  TextAlign alignment = TextAlign::center;

  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;
};

}  // namespace td
