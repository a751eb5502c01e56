#pragma once
// The profile editor: first and last name, typed and kept without a save step, and an avatar
// picked on the carousel, with a preview of both.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {
class Image;
class InputField;
class Text;
}  // namespace td

namespace game {

class ProfileManger : public td::Behaviour {
  TD_BEHAVIOUR(ProfileManger)
 public:
  td::Ref<td::InputField> First_Name, Last_Name;
  std::vector<td::Ref<td::GameObject>> Mid_Panls;     // tab pages
  std::vector<td::Ref<td::GameObject>> Btns_green;    // tab highlights, same order
  std::vector<td::Ref<td::GameObject>> Glow_Avatars;  // avatar button highlights
  td::Ref<td::Text> Privw_Name;
  td::Ref<td::Image> Prevawe_avatar;
  std::vector<std::string> Avatars;  // pictures, in the carousel's order

  void fields(td::Fields& f) override;
  void awake() override;
  void update() override;

  void Slect_Btns(int32_t P);
  void Avatars_Btns(int32_t Q);
};

}  // namespace game
