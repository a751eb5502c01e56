#pragma once
// Tags the driving rules look for on what the car touches (compared exactly, case included),
// and the children of tagged volumes they switch.
#include <cstddef>
#include <string_view>

namespace game::tags {

inline constexpr std::string_view kTree = "Tree";
inline constexpr std::string_view kPoll = "Poll";
inline constexpr std::string_view kHurdel = "Hurdel";
inline constexpr std::string_view kChek = "Chek";
inline constexpr std::string_view kFinish = "Finish";
inline constexpr std::string_view kL7Pick = "L7_pick";  // small p
inline constexpr std::string_view kObj = "OBJ";
inline constexpr std::string_view kFrez = "Frez";
inline constexpr std::string_view kFail = "Fail";
inline constexpr std::string_view kL4Pick = "L4_Pick";
inline constexpr std::string_view kL8Pick = "L8_Pick";
inline constexpr std::string_view kRewind = "rewind";
inline constexpr std::string_view kCar = "Car";

}  // namespace game::tags

// Children of the tagged volumes that the rules switch.
namespace game::volume_child {
inline constexpr size_t kChekReached = 1;    // "Chek": shown once the checkpoint is passed
inline constexpr size_t kFinishScene = 0;    // "Finish": shown by the closing scene
inline constexpr size_t kFinishMarker = 1;   // "Finish": hidden as the car drives in
inline constexpr size_t kObjBefore = 0;      // "OBJ": hidden on entry
inline constexpr size_t kObjAfter = 1;       // "OBJ": shown on entry
inline constexpr size_t kL4PickMarker = 0;   // "L4_Pick": hidden when the pick-up starts
inline constexpr size_t kL4PickMarkerB = 3;  // "L4_Pick": hidden with it
}  // namespace game::volume_child
