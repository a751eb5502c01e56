#pragma once
// Numbers, vectors and rotations as scene files write them, read in one place. Each reader
// returns "" when `out` was set, else what is wrong (the caller adds the file and JSON path).
// Values that do not fit their C++ type are errors, never wrapped or made infinite.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.h"

namespace td {

std::string read_int32(const nlohmann::json& j, int32_t& out);  // an integer within 32 bits
std::string read_float(const nlohmann::json& j, float& out);    // a finite number
std::string read_double(const nlohmann::json& j, double& out);  // a finite number
std::string read_vec3(const nlohmann::json& j, Vec3& out);      // [x, y, z]
// Euler degrees [x, y, z] or a quaternion [x, y, z, w] (normalized).
std::string read_rotation(const nlohmann::json& j, Quat& out);

// "Name of a JSON type" for messages: "a number", "a list", ...
const char* json_type_name(const nlohmann::json& j);

}  // namespace td
