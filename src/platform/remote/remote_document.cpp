/*
 * Turns JSON text into a map of named values and back, and reads single values of that map as a
 * number, text or boolean. parse_document checks size, shape, entry count and then the entries in
 * turn, and fills the caller's map as its last step, so a false return leaves that map as it was.
 * The typed reads report no failure: text that does not convert gives zero or false.
 */
#include "platform/remote/remote_document.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace td::remote {

bool parse_document(std::string_view text, Values& out, std::string& error) {
  if (text.size() > kMaxDocumentBytes) {
    error = "document of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
            std::to_string(kMaxDocumentBytes);
    return false;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object()) {
    error = std::string("expected one JSON object of named values, got ") + doc.type_name();
    return false;
  }
  // A parsed JSON object holds one value per name, so a name repeated in the text counts once
  // here.
  if (doc.size() > kMaxEntries) {
    error = std::to_string(doc.size()) + " entries, more than the limit of " +
            std::to_string(kMaxEntries);
    return false;
  }
  Values values;
  for (const auto& [name, v] : doc.items()) {
    if (name.size() > kMaxNameLength) {
      error = "an entry name is longer than " + std::to_string(kMaxNameLength) + " characters";
      return false;
    }
    // Whole numbers become double as well, so 3 is kept as 3.0; null, arrays and nested objects
    // fall through to the error.
    if (v.is_boolean())
      values[name] = v.get<bool>();
    else if (v.is_number())
      values[name] = v.get<double>();
    else if (v.is_string())
      values[name] = v.get<std::string>();
    else {
      error = "entry '" + name + "' is " + v.type_name() + ": expected a number, text or boolean";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

std::string write_document(const Values& values) {
  // Starts as an object, not null, so that an empty map writes {}, which parse_document accepts.
  nlohmann::json doc = nlohmann::json::object();
  // Not a structured binding: clang 14 cannot capture one in the lambda.
  for (const auto& entry : values) {
    std::visit([&](const auto& x) { doc[entry.first] = x; }, entry.second);
  }
  return doc.dump(2) + "\n";
}

namespace {
bool read_number(const std::string& s, double& d) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
}  // namespace

double as_double(const Value& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    double d = 0;
    // For "12abc" read_number stores 12 in d and still returns false, so its result decides, not
    // d.
    return read_number(*s, d) ? d : 0.0;
  }
  return 0.0;  // a boolean is not a number
}

std::string as_string(const Value& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  // A whole double keeps its decimal part in JSON, so 5 reads as "5.0".
  return nlohmann::json(std::get<double>(v)).dump();
}

bool as_bool(const Value& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const std::string* s = std::get_if<std::string>(&v))
    return *s == "true" || *s == "1" || *s == "yes" || *s == "on";
  return false;  // a number is not a boolean
}

}  // namespace td::remote
