#pragma once

namespace td {
class ComponentRegistry;
// Canvas, RectTransform, Panel, Image, Text, Button, Slider, InputField, PointerEvents.
void register_ui_components(ComponentRegistry& registry);
}  // namespace td
