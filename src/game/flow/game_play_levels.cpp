/*
 * Holds the level controller's scripts as constant tables: the steps for setting a level up, for
 * its timed opening and for a skip. GamePlay::on_enable looks up a set-up by level number and runs
 * its steps in array order. If that set-up is marked scripted, DelaY_Anim_Start looks up the
 * opening and runs its parts between waits, while the skip handlers run their own lists directly.
 * The steps are plain data that name objects by slot, and GamePlay::run turns them into changes in
 * the scene.
 */
#include "game/flow/game_play_levels.h"

#include <array>

#include "game/flow/game_play_slots.h"

namespace game {

namespace {
using namespace step;
namespace obj = slot::dat;
namespace cut = slot::cut;
namespace btn = slot::skip;
constexpr int kDoors = slot::kVehicleDoors;

// --- set-ups, in the order each level makes its changes ---
constexpr Step kSetUp0[] = {chase(12.17f, 3), anim_car_on()};
// Level 1 has no opening to hand over from, so the camera and the interface go on during set-up.
constexpr Step kSetUp1[] = {camera(true),  ui(true),         dat(obj::kLevel1SetUp, true),
                            damage_on(),   chase(12, 3.14f), chance_label(),
                            top_speed(40), torque(1500)};
// Camera and interface stay off until EnableAICarsRoutine has waited out startDelay, or until
// kSkip1 turns them on sooner.
constexpr Step kSetUp2[] = {top_speed(150), music(0.2f), camera(false), ui(false)};
constexpr Step kSetUp3[] = {dat(obj::kLevel3Start, false),
                            dat(obj::kLevel3SetUpHidden, false),
                            dat(obj::kLevel3SetUp, true),
                            chase(15, 4.16f),
                            camera(false),
                            ui(false),
                            chance_label(),
                            top_speed(90),
                            torque(2500)};
// The child hidden here comes back through kOpen4After or kSkipL4, so both lists must keep their
// vehicle_child step.
constexpr Step kSetUp4[] = {chase(12.17f, 3.18f), top_speed(130), music(0.2f),
                            vehicle_child(kDoors, false)};
constexpr Step kSetUp5[] = {top_speed(140), music(0.2f), dat(obj::kLevel5SetUp, true)};
constexpr Step kSetUp6[] = {camera(true), ui(true)};

// The position in the array is the level number, so rows must not be reordered. A row marked
// scripted also needs an entry in kOpenings, otherwise DelaY_Anim_Start ends at once. Level 7 has
// no set-up steps but still gets an opening.
const std::array<LevelSetUp, 8> kSetUps = {{
    {kSetUp0, Opening::scripted},
    {kSetUp1, Opening::none},
    {kSetUp2, Opening::race_start},
    {kSetUp3, Opening::scripted},
    {kSetUp4, Opening::scripted},
    {kSetUp5, Opening::scripted},
    {kSetUp6, Opening::none},
    {{}, Opening::scripted},
}};
// A lasting object, because level_set_up returns a reference to it.
const LevelSetUp kUntouched{};

// --- openings ---
constexpr Step kOpen0Middle[] = {skip(btn::kLevel0, true)};
constexpr Step kOpen0After[] = {
    skip(btn::kLevel0, false),      cut_off(cut::kLevel0),          camera(true), ui(true),
    dat(obj::kLevel0Objects, true), dat(obj::kLevel0ObjectsB, true)};

constexpr Step kOpen3Before[] = {dat(obj::kLevel3Start, false), music(0), ui(false), camera(false)};
constexpr Step kOpen3Middle[] = {skip(btn::kLevel3, true)};
constexpr Step kOpen3After[] = {skip(btn::kLevel3, false),
                                cut_off(cut::kLevels3And4),
                                dat(obj::kAfterOpening, true),
                                camera(true),
                                music(0.5f),
                                dat(obj::kLevel3Opening, false),
                                ui(true)};

constexpr Step kOpen4Middle[] = {skip(btn::kLevel4, true)};
constexpr Step kOpen4After[] = {vehicle_child(kDoors, true),
                                skip(btn::kLevel4, false),
                                cut_off(cut::kLevels3And4),
                                dat(obj::kAfterOpening, true),
                                ui(true),
                                camera(true)};

constexpr Step kOpen5Before[] = {vehicle_child(kDoors, false)};
constexpr Step kOpen5Middle[] = {skip(btn::kLevel5, true)};
constexpr Step kOpen5After[] = {vehicle_child(kDoors, true),
                                skip(btn::kLevel5, false),
                                music(0.5f),
                                dat(obj::kPlayTime, true),
                                cut_off(cut::kLevel5),
                                ui(true),
                                camera(true)};

// Level 7 has no skip: the music stops for the whole 8 s.
constexpr Step kOpen7Before[] = {music_stop()};
// Level 7's window is 0, so DelaY_Anim_Start stops after this list; camera and interface must
// therefore return here and not in an `after` list.
constexpr Step kOpen7Middle[] = {music_play(), dat(obj::kLevel7Objects, true),
                                 cut_off(cut::kLevel7), ui(true), camera(true)};

// Carries its level number because levels without a scripted opening have no row; position means
// nothing here, unlike in kSetUps.
struct OpeningRow {
  int32_t level;
  OpeningScript script;
};
// Each script reads before, first wait, middle, window, after. Level 3 shows its skip button after
// 2 s and runs kOpen3After 23.5 s later, 25.5 s into the opening.
const OpeningRow kOpenings[] = {
    {0, {{}, 4, kOpen0Middle, 34.2, kOpen0After}},
    {3, {kOpen3Before, 2, kOpen3Middle, 23.5, kOpen3After}},
    {4, {{}, 2, kOpen4Middle, 23.1, kOpen4After}},
    {5, {kOpen5Before, 2, kOpen5Middle, 14, kOpen5After}},
    {7, {kOpen7Before, 8, kOpen7Middle, 0, {}}},
};

// --- skips ---
constexpr Step kSkip0[] = {
    loading_on(), cut_off(cut::kLevel0),          camera(true),
    ui(true),     dat(obj::kLevel0Objects, true), dat(obj::kLevel0ObjectsB, true)};
// The computer cars are not released here: SKip_1 starts Delay_Racing, which lets them go 6 s
// later.
constexpr Step kSkip1[] = {cut_off(cut::kLevel2), camera(true), ui(true)};
constexpr Step kSkip2[] = {dat(obj::kLevel3Opening, false),
                           cut_off(cut::kLevel3Skipped),
                           dat(obj::kAfterOpening, true),
                           camera(true),
                           music(0.5f),
                           ui(true)};
constexpr Step kSkipL4[] = {vehicle_child(kDoors, true), cut_off(cut::kLevels3And4),
                            dat(obj::kAfterOpening, true), ui(true), camera(true)};
// The kPlayTime object is left out because SKip_3 starts Delay_Chase, which switches it on after 7
// s.
constexpr Step kSkip3[] = {music(0.5f), cut_off(cut::kLevel5), ui(true), camera(true)};
}  // namespace

// The extern declarations in the header give these constants external linkage; a namespace-level
// const is otherwise local to its file.
const Steps kSkip0Steps = kSkip0;
const Steps kSkip1Steps = kSkip1;
const Steps kSkip2Steps = kSkip2;
const Steps kSkipL4Steps = kSkipL4;
const Steps kSkip3Steps = kSkip3;

// Levels 0 to 7 have a row. For -1 or 8 the caller gets the empty set-up, so on_enable runs no
// steps and starts no opening.
const LevelSetUp& level_set_up(int32_t level) {
  if (level < 0 || static_cast<size_t>(level) >= kSetUps.size()) return kUntouched;
  return kSetUps[static_cast<size_t>(level)];
}

// The result points into a table that lasts as long as the program, so DelaY_Anim_Start can keep
// it across its waits. Level 2 gives null, since its opening is the race start.
const OpeningScript* opening_script(int32_t level) {
  for (const OpeningRow& row : kOpenings)
    if (row.level == level) return &row.script;
  return nullptr;
}

}  // namespace game
