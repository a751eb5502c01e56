/*
 * Converts JSON values to C++ numbers, vectors and rotations, refusing those that do not fit.
 * Vectors and rotations go through read_floats, which relies on read_float and that on
 * read_double, so the finite and range checks sit in one chain. The public readers store a result
 * only after their checks pass, so a failed read leaves the caller's value alone.
 */
#include "platform/core/scene_values.h"

#include <cmath>
#include <limits>

#include "platform/core/whole_number.h"

namespace td {

using nlohmann::json;

const char* json_type_name(const json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}

std::string read_int32(const json& j, int32_t& out) {
  constexpr auto lo = std::numeric_limits<int32_t>::min();
  constexpr auto hi = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because is_number_integer is true for it too, and reading
  // 18446744073709551615 as int64_t would give -1, which passes the range test.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return "integer out of range (32 bits)";
    out = static_cast<int32_t>(u);
  } else if (j.is_number_integer()) {
    auto i = j.get<int64_t>();
    if (i < lo || i > hi) return "integer out of range (32 bits)";
    out = static_cast<int32_t>(i);
  } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()) {
    auto whole = exact_whole<int32_t>(j.get<double>());
    if (!whole) return "integer out of range (32 bits)";
    out = *whole;
  } else {
    return std::string("expected an integer, found ") + json_type_name(j);
  }
  return "";
}

std::string read_double(const json& j, double& out) {
  if (!j.is_number()) return std::string("expected a number, found ") + json_type_name(j);
  double d = j.get<double>();
  if (!std::isfinite(d)) return "number out of range";
  out = d;
  return "";
}

std::string read_float(const json& j, float& out) {
  double d = 0;
  if (std::string bad = read_double(j, d); !bad.empty()) return bad;
  // Tested before the cast, since converting a double beyond float's range is undefined; 1e39
  // stops here.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return "number out of range for a float";
  out = static_cast<float>(d);
  return "";
}

namespace {
// Reads n floats of a list; "" or what is wrong.
std::string read_floats(const json& j, size_t n, float* out, const char* shape) {
  if (!j.is_array() || j.size() != n) return std::string("expected ") + shape;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return std::string("expected ") + shape;
    // Earlier elements are already in out when a later one fails, so callers pass a local array.
    if (std::string bad = read_float(j[i], out[i]); !bad.empty())
      return bad + " (element " + std::to_string(i) + ")";
  }
  return "";
}
}  // namespace

std::string read_vec3(const json& j, Vec3& out) {
  float v[3];
  if (std::string bad = read_floats(j, 3, v, "[x, y, z]"); !bad.empty()) return bad;
  out = {v[0], v[1], v[2]};
  return "";
}

std::string read_rotation(const json& j, Quat& out) {
  constexpr const char* kShape = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
  float v[4];
  // The list's length alone picks the form: [0, 90, 0] is Euler degrees, while [0, 0, 0, 2] is a
  // quaternion, scaled to [0, 0, 0, 1].
  if (j.is_array() && j.size() == 3) {
    if (std::string bad = read_floats(j, 3, v, kShape); !bad.empty()) return bad;
    out = Quat::euler_degrees({v[0], v[1], v[2]});
  } else if (j.is_array() && j.size() == 4) {
    if (std::string bad = read_floats(j, 4, v, kShape); !bad.empty()) return bad;
    out = Quat{v[0], v[1], v[2], v[3]}.normalized();
  } else {
    return std::string("expected ") + kShape;
  }
  return "";
}

}  // namespace td
