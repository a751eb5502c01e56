// The profile editor: names kept as typed with no save step, a preview a frame behind, tabs,
// avatar buttons, and the avatar preview following the carousel.
#include "game/menus/profile_manger.h"
#include "game/menus/scroll_scale_controller.h"
#include "menu_fixture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/player_input.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"

namespace menu_test {
namespace {

using game::ProfileManger;
constexpr const char* kFirst = "Menu/Profile_Panel/Name_Page/First_Name";
constexpr const char* kLast = "Menu/Profile_Panel/Name_Page/Last_Name";

class ProfileTest : public MenuTest {
 protected:
  ProfileManger& open_profile() {
    set_switch(game::remote_switch::kMenuOpensProfile, true);
    open_menu();
    return *find<ProfileManger>();
  }
  void frame() { engine.run_for(1.0 / 60); }
};

TEST_F(ProfileTest, EmptyStoreGivesEmptyFieldsAndASpace) {
  ProfileManger& p = open_profile();
  EXPECT_EQ(p.First_Name->text(), "");
  EXPECT_EQ(p.Last_Name->text(), "");
  frame();
  EXPECT_EQ(p.Privw_Name->text, " ");
}

TEST_F(ProfileTest, TypedNamesReachTheStoreNextFrameAndThePreviewOneLater) {
  ProfileManger& p = open_profile();
  frame();
  ASSERT_TRUE(td::type_into(object(kFirst), "Ada").done);
  ASSERT_TRUE(td::type_into(object(kLast), "Lovelace").done);
  EXPECT_EQ(store().get_string(game::prefs::kNameFarst), "");
  frame();
  EXPECT_EQ(store().get_string(game::prefs::kNameFarst), "Ada");
  EXPECT_EQ(store().get_string(game::prefs::kNameLast), "Lovelace");
  EXPECT_EQ(p.Privw_Name->text, " ");
  frame();
  EXPECT_EQ(p.Privw_Name->text, "Ada Lovelace");

  // Leaving the editor needs no save: the next start shows them.
  ProfileManger& again = open_profile();
  EXPECT_EQ(again.First_Name->text(), "Ada");
  EXPECT_EQ(again.Last_Name->text(), "Lovelace");
}

TEST_F(ProfileTest, TabsShowOnePageAndItsHighlight) {
  ProfileManger& p = open_profile();
  for (int tab : {1, 0, 1}) {
    p.Slect_Btns(tab);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(p.Mid_Panls.at(i)->active_self(), i == tab) << "page " << i << " after " << tab;
      EXPECT_EQ(p.Btns_green.at(i)->active_self(), i == tab) << "highlight " << i;
    }
  }
}

TEST_F(ProfileTest, AvatarButtonsRememberTheNumberButThePreviewFollowsTheCarousel) {
  ProfileManger& p = open_profile();
  p.Slect_Btns(1);
  ASSERT_TRUE(press("Menu/Profile_Panel/Avatar_Page/Avatar_Buttons/Avatar_3"));
  EXPECT_EQ(store().get_int(game::prefs::kAvatar), 2);
  for (auto& glow : p.Glow_Avatars) EXPECT_FALSE(glow->active_self());
  frame();
  EXPECT_EQ(p.Prevawe_avatar->sprite, p.Avatars.at(0));

  // Dragging the carousel two items to the left centres item 2.
  td::UiSystem& ui = td::ui(engine);
  const td::Rect strip = ui.rect_of(object("Menu/Profile_Panel/Avatar_Page/Carousel"));
  const td::Vec2 at{strip.x + 20, strip.center().y};
  ui.pointer_down(at);
  ui.pointer_move({at.x - 500, at.y});
  ui.pointer_up({at.x - 500, at.y});
  frame();
  frame();
  EXPECT_EQ(game::ScrollScaleController::currentSelectedIndex(engine), 2);
  EXPECT_EQ(p.Prevawe_avatar->sprite, p.Avatars.at(2));

  // The choice outlives the editor for the rest of the run.
  const std::string chosen = p.Avatars.at(2);
  ProfileManger& again = open_profile();  // a new scene: `p` is gone
  frame();
  EXPECT_EQ(again.Prevawe_avatar->sprite, chosen);
}

}  // namespace
}  // namespace menu_test
