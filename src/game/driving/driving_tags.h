#pragma once
// Tags the driving rules look for on what the car touches. Compared exactly, case included.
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
