/*
 * Adds the concrete UI components to the registry. The shared bases Graphic and Selectable are not
 * added themselves, only types derived from them; a new component needs its include and its own
 * line to join this set.
 */
#include "platform/ui/ui_components.h"

#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace td {

void register_ui_components(ComponentRegistry& registry) {
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<Panel>();
  registry.add<Image>();
  registry.add<Text>();
  registry.add<Button>();
  registry.add<Slider>();
  registry.add<InputField>();
  registry.add<PointerEvents>();
  registry.add<ScrollView>();
}

}  // namespace td
