/*
 * Lists the stored fields of images and text labels and reports their state as JSON. Both kinds
 * share the colour and raycast fields through one helper, and their enums go through name tables
 * used for reading and writing alike.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/field_json.h"
#include "platform/ui/ui_fields.h"

namespace td {

namespace {
constexpr std::array<NamedValue<FillMethod>, 3> kFillMethods{{
    {"horizontal", FillMethod::horizontal},
    {"vertical", FillMethod::vertical},
    {"radial", FillMethod::radial},
}};
constexpr std::array<NamedValue<TextAlign>, 9> kAlignments{{
    {"top_left", TextAlign::top_left},
    {"top", TextAlign::top},
    {"top_right", TextAlign::top_right},
    {"left", TextAlign::left},
    {"center", TextAlign::center},
    {"right", TextAlign::right},
    {"bottom_left", TextAlign::bottom_left},
    {"bottom", TextAlign::bottom},
    {"bottom_right", TextAlign::bottom_right},
}};

float clamp01(float v) {
  // NaN is tested first because comparisons with it are false, so std::clamp would let it through.
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Graphic::graphic_fields(Fields& f) {
  color_field(f, "color", color);
  f("raycast_target", raycast_target);
}

void Image::set_fill_amount(float fill) {
  fill_amount_ = clamp01(fill);
}

void Image::fields(Fields& f) {
  f("sprite", sprite);
  graphic_fields(f);
  f("fill_amount", fill_amount_);
  // The visitor works on the member directly, past set_fill_amount, so the range is restored here:
  // a stored 1.5 becomes 1.
  fill_amount_ = clamp01(fill_amount_);
  named_field<FillMethod>(f, "fill_method", fill_method, kFillMethods);
}

void Image::describe_state(nlohmann::json& out) const {
  out["visible"] = visible();
  out["sprite"] = sprite;
  out["fill"] = float_to_json(fill_amount_);
}

void Text::fields(Fields& f) {
  f("text", text);
  f("font_size", font_size);
  graphic_fields(f);
  named_field<TextAlign>(f, "alignment", alignment, kAlignments);
}

void Text::describe_state(nlohmann::json& out) const {
  out["visible"] = visible();
  out["text"] = text;
}

}  // namespace td
