#pragma once
// The town's palette: one place for the colours and textures of its pieces.
#include "game/town/town_objects.h"

namespace game::town::looks {

inline constexpr Look kGrass{"box", {0.49f, 0.75f, 0.35f}, "grass"};
inline constexpr Look kRoad{"box", {0.23f, 0.24f, 0.26f}, "asphalt_lanes"};
inline constexpr Look kJunction{"box", {0.23f, 0.24f, 0.26f}, "asphalt"};
inline constexpr Look kZebra{"box", {0.95f, 0.95f, 0.95f}, "zebra"};
inline constexpr Look kKerb{"box", {0.72f, 0.72f, 0.69f}, ""};
inline constexpr Look kPavement{"box", {0.79f, 0.76f, 0.71f}, ""};
inline constexpr Look kPole{"cylinder", {0.25f, 0.25f, 0.27f}, ""};
inline constexpr Look kTrunk{"cylinder", {0.45f, 0.30f, 0.18f}, ""};
inline constexpr Look kCrowns[] = {{"sphere", {0.30f, 0.60f, 0.25f}, ""},
                                   {"sphere", {0.38f, 0.68f, 0.30f}, ""},
                                   {"sphere", {0.25f, 0.52f, 0.22f}, ""}};
inline constexpr Look kWalls[] = {{"box", {0.96f, 0.92f, 0.80f}, "windows"},
                                  {"box", {0.85f, 0.52f, 0.40f}, "windows"},
                                  {"box", {0.70f, 0.82f, 0.92f}, "windows"},
                                  {"box", {0.70f, 0.90f, 0.80f}, "windows"},
                                  {"box", {0.88f, 0.80f, 0.62f}, "windows"}};
inline constexpr Look kAwnings[] = {{"box", {0.85f, 0.25f, 0.25f}, ""},
                                    {"box", {0.20f, 0.45f, 0.80f}, ""},
                                    {"box", {0.95f, 0.70f, 0.15f}, ""}};
inline constexpr Look kLampHousing{"box", {0.12f, 0.12f, 0.13f}, ""};
inline constexpr Look kRedLamp{"sphere", {0.90f, 0.15f, 0.12f}, ""};
inline constexpr Look kYellowLamp{"sphere", {0.95f, 0.75f, 0.10f}, ""};
inline constexpr Look kGreenLamp{"sphere", {0.15f, 0.80f, 0.30f}, ""};

}  // namespace game::town::looks
