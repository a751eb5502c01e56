/*
 * Finds the regular and bold DejaVu Sans files, through fontconfig first and a fixed Debian path
 * second, and adds them to ImGui's font atlas. load_ui_fonts() needs a current ImGui context.
 * Missing faces are replaced in turn: the default font for regular, and regular for bold.
 */
#include "app/window/ui_font.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <filesystem>
#include <string>

namespace app::window {
namespace {

constexpr float kAtlasPixels =
    48;  // drawn scaled from this size; large enough to stay crisp on a 1080p canvas

std::string fontconfig_file(const char* pattern) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  // FcFontMatch expects a completed pattern, so both substitutions have to run before it.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
    // Both strings belong to the match, so the path is copied out before the match is destroyed.
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // Only DejaVu counts: fontconfig substitutes any font for a missing family.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)).starts_with("DejaVu Sans"))
      path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return path;
}

std::string find_font(const char* pattern, const char* debian_path) {
  std::string p = fontconfig_file(pattern);
  // A match can name a file that is no longer there, so it is checked before the fixed path is
  // tried.
  if (!p.empty() && std::filesystem::exists(p)) return p;
  return std::filesystem::exists(debian_path) ? debian_path : "";
}

}  // namespace

UiFonts load_ui_fonts() {
  UiFonts f;
  ImGuiIO& io = ImGui::GetIO();
  std::string regular =
      find_font("DejaVu Sans:style=Book", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  std::string bold =
      find_font("DejaVu Sans:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  if (!regular.empty()) f.regular = io.Fonts->AddFontFromFileTTF(regular.c_str(), kAtlasPixels);
  // Bold is loaded only alongside regular, so DejaVu bold is never paired with the default font.
  if (f.regular && !bold.empty()) f.bold = io.Fonts->AddFontFromFileTTF(bold.c_str(), kAtlasPixels);
  f.dejavu = f.regular != nullptr;
  if (!f.regular) {
    ImFontConfig cfg;
    cfg.SizePixels = 26;
    f.regular = io.Fonts->AddFontDefault(&cfg);
  }
  if (!f.bold) f.bold = f.regular;
  return f;
}

}  // namespace app::window
