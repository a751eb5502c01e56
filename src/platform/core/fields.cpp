/*
 * Converts handler arguments between the kinds a variant can hold and turns them into text.
 * convert_arg() leaves in its output exactly the alternative that the handler wrappers in
 * Fields::on take out with std::get, which would throw on another one. Its error message is put
 * together from the kind's name and the printed argument.
 */
#include "platform/core/fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/whole_number.h"

namespace td {

const char* arg_kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::integer:
      return "an integer";
    case ArgKind::number:
      return "a number";
    case ArgKind::boolean:
      return "true or false";
    case ArgKind::text:
      return "text";
  }
  return "?";
}

std::string shortest_text(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buf, r.ptr);
}

std::string arg_to_string(const Arg& a) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return shortest_text(f); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, a);
}

namespace {
bool parse_int(const std::string& s, int32_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole string must be used up: "12" passes, while "12x", "+5", an empty string and values
  // beyond int32_t fail.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parse_float(const std::string& s, float& out) {
  // Without this test an empty string would pass as 0, since strtof stops at its start, which is
  // also its end.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The finite test turns down "inf", "nan" and overflowing text such as "1e99".
  return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

bool convert_arg(const Arg& in, ArgKind kind, Arg& out, std::string& error) {
  auto bad = [&] {
    error = std::string("expected ") + arg_kind_name(kind) + ", got '" + arg_to_string(in) + "'";
    return false;
  };
  switch (kind) {
    case ArgKind::none:
      out = std::monostate{};
      return true;
    case ArgKind::integer:
      // The comma assigns first and then returns true; on failure `out` is left untouched.
      if (auto* i = std::get_if<int32_t>(&in)) return out = *i, true;
      if (auto* f = std::get_if<float>(&in))
        if (auto whole = exact_whole<int32_t>(*f)) return out = *whole, true;
      if (auto* s = std::get_if<std::string>(&in)) {
        int32_t v;
        if (parse_int(*s, v)) return out = v, true;
      }
      // A missing argument counts as zero here, and likewise as 0.0 or false below.
      if (std::holds_alternative<std::monostate>(in)) return out = int32_t{0}, true;
      return bad();
    case ArgKind::number:
      if (auto* f = std::get_if<float>(&in)) return out = *f, true;
      // Integers beyond 2^24 may round: 16777217 becomes 16777216.
      if (auto* i = std::get_if<int32_t>(&in)) return out = static_cast<float>(*i), true;
      if (auto* s = std::get_if<std::string>(&in)) {
        float v;
        if (parse_float(*s, v)) return out = v, true;
      }
      if (std::holds_alternative<std::monostate>(in)) return out = 0.0f, true;
      return bad();
    case ArgKind::boolean:
      if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
      // Only these exact lower-case words convert, and numbers are refused, so 1 is not true.
      if (auto* s = std::get_if<std::string>(&in)) {
        if (*s == "true") return out = true, true;
        if (*s == "false") return out = false, true;
      }
      if (std::holds_alternative<std::monostate>(in)) return out = false, true;
      return bad();
    case ArgKind::text:
      out = arg_to_string(in);
      return true;
  }
  return bad();
}

}  // namespace td
