#pragma once
// The level controller's set-ups, openings and skips are lists of these steps, run in order:
// each row of a table reads like the level's script, and one interpreter does the work.
#include <cstdint>
#include <span>

namespace game {

struct Step {
  enum class Kind : uint8_t {
    dat_on,        // other_Dat[index] on
    dat_off,       // other_Dat[index] off
    cut_off,       // CutScene[index] off
    skip_on,       // BTN_SKIP[index] on
    skip_off,      // BTN_SKIP[index] off
    camera,        // gameplay camera enabled (on) or not
    ui,            // UI_ shown (on) or hidden
    music_volume,  // BG_Music volume = a
    music_stop,
    music_play,
    chase,          // chase camera distance a (m), height b (m)
    top_speed,      // selected car's top speed = a (km/h)
    torque,         // selected car's maximum engine torque = a (N·m)
    damage_on,      // selected car takes damage
    chance_label,   // UpdateChanceUI2
    anim_car_on,    // Level_1ANIM_Cars[selected vehicle] on
    vehicle_child,  // child `index` of the selected vehicle on or off
    loading_on,     // the loading panel up
  };
  Kind kind;
  int index = 0;
  float a = 0;
  float b = 0;
  bool on = true;
};

namespace step {
using K = Step::Kind;
constexpr Step dat(int i, bool on) {
  return {on ? K::dat_on : K::dat_off, i};
}
constexpr Step cut_off(int i) {
  return {K::cut_off, i};
}
constexpr Step skip(int i, bool on) {
  return {on ? K::skip_on : K::skip_off, i};
}
constexpr Step camera(bool on) {
  return {.kind = K::camera, .on = on};
}
constexpr Step ui(bool on) {
  return {.kind = K::ui, .on = on};
}
constexpr Step music(float volume) {
  return {.kind = K::music_volume, .a = volume};
}
constexpr Step music_stop() {
  return {K::music_stop};
}
constexpr Step music_play() {
  return {K::music_play};
}
constexpr Step chase(float distance, float height) {
  return {.kind = K::chase, .a = distance, .b = height};
}
constexpr Step top_speed(float kmh) {
  return {.kind = K::top_speed, .a = kmh};
}
constexpr Step torque(float nm) {
  return {.kind = K::torque, .a = nm};
}
constexpr Step damage_on() {
  return {K::damage_on};
}
constexpr Step chance_label() {
  return {K::chance_label};
}
constexpr Step anim_car_on() {
  return {K::anim_car_on};
}
constexpr Step vehicle_child(int i, bool on) {
  return {.kind = K::vehicle_child, .index = i, .on = on};
}
constexpr Step loading_on() {
  return {K::loading_on};
}
}  // namespace step

using Steps = std::span<const Step>;

}  // namespace game
