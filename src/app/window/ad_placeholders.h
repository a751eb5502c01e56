#pragma once
// The simulated ad network's banners and full-screen adverts, drawn as clearly framed
// placeholders where real adverts would be, labelled "Advert" with the format and size. A
// full-screen advert or the consent form has a close button the player presses.
#include "platform/core/engine.h"

struct ImDrawList;
struct ImFont;

namespace app::window {

// Tells the network the window's size (dp are window points here).
void size_ad_screen(td::Engine& engine, int width, int height);
void paint_ads(td::Engine& engine, ImDrawList& list, ImFont* font, float width, float height);
// A press while something covers the game: true when it was taken (on the close button it
// closes the cover; elsewhere it lands on the advert, not on the game).
bool press_ads(td::Engine& engine, float x, float y, float width, float height);

}  // namespace app::window
