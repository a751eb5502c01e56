/*
 * Names the first obstacle to using a widget, checking the object's activity, then the enabled
 * flag, then interactable.
 */
#include "platform/ui/selectable.h"

namespace td {

std::string Selectable::refusal() const {
  if (!game_object().active_in_hierarchy()) return "'" + game_object().path() + "' is not active";
  if (!enabled())
    return std::string(type_name()) + " on '" + game_object().path() + "' is disabled";
  if (!interactable_)
    return std::string(type_name()) + " on '" + game_object().path() + "' is not interactable";
  return {};
}

}  // namespace td
