#pragma once
// A remote configuration document: one JSON object of name -> number, text or boolean.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace td::remote {

using Value = std::variant<bool, double, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// Limits on what a document may hold.
inline constexpr size_t kMaxDocumentBytes = 256 * 1024;
inline constexpr size_t kMaxEntries = 1000;
inline constexpr size_t kMaxNameLength = 256;

// Parses a document; on any fault returns false with `error` saying what was wrong and where.
bool parse_document(std::string_view text, Values& out, std::string& error);
// The same values as a document (what is kept for the next run).
std::string write_document(const Values& values);

// Typed reads, as such services convert: numbers and booleans print as text, text that reads
// as a number or as true/false converts, anything else reads as the kind's zero.
double as_double(const Value& v);
std::string as_string(const Value& v);
bool as_bool(const Value& v);

}  // namespace td::remote
