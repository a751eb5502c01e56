#pragma once
// The UI's typeface: DejaVu Sans found through fontconfig or Debian's path, else ImGui's own.

struct ImFont;

namespace app::window {

struct UiFonts {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;  // titles; the regular one when there is no bold face
  bool dejavu = false;     // false: ImGui's built-in font is in use
};

// Adds the fonts to ImGui's atlas; call once after the ImGui context is made.
UiFonts load_ui_fonts();

}  // namespace app::window
