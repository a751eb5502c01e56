/*
 * Gathers the looks that renderer() writes out as mesh, colour, texture and variant fields, so a
 * piece's appearance is changed in one place.
 */
#pragma once
// The town's palette: one place for the meshes, colours and textures of its pieces.
#include "game/town/town_objects.h"

namespace game::town::looks {

inline constexpr Look kGrass{"box", {0.49f, 0.75f, 0.35f}, "grass"};
inline constexpr Look kLawn{"box", {0.44f, 0.70f, 0.31f}, "grass"};
inline constexpr Look kRoad{"box", {1, 1, 1}, "road"};
inline constexpr Look kJunction{"box", {1, 1, 1}, "asphalt"};
inline constexpr Look kZebra{"box", {1, 1, 1}, "zebra"};
inline constexpr Look kKerb{"box", {0.72f, 0.72f, 0.69f}, ""};
inline constexpr Look kPavement{"box", {1, 1, 1}, "pavement"};
inline constexpr Look kPole{"cylinder", {0.25f, 0.25f, 0.27f}, ""};
// Only the mesh is given here, so the colour stays white, the texture empty and the variant 0, as
// Look's defaults have it.
inline constexpr Look kLamp{"street_lamp"};
inline constexpr Look kTree{"tree"};
inline constexpr Look kBuilding{"building"};
inline constexpr Look kAwnings[] = {{"box", {0.85f, 0.25f, 0.25f}, ""},
                                    {"box", {0.20f, 0.45f, 0.80f}, ""},
                                    {"box", {0.95f, 0.70f, 0.15f}, ""}};
inline constexpr Look kRedLamp{"sphere", {0.90f, 0.15f, 0.12f}, ""};
inline constexpr Look kYellowLamp{"sphere", {0.95f, 0.75f, 0.10f}, ""};
inline constexpr Look kGreenLamp{"sphere", {0.15f, 0.80f, 0.30f}, ""};

// A model's look with one of its variants.
constexpr Look variant_of(Look look, int variant) {
  // The look came in by value, so the palette constant keeps its own variant. The number is not
  // checked against Look's 0..99.
  look.variant = variant;
  return look;
}

}  // namespace game::town::looks
