/*
 * Checks the parser and writer for flat JSON documents of named values, and the typed reads that
 * turn one stored value into a number, a text or a boolean. Parsing reports through a bool and an
 * error text and fills the caller's map, so the tests look at all three. Size limits are tested
 * from the same constants the header gives, so a changed limit moves the test inputs with it.
 */
#include <gtest/gtest.h>

#include "platform/remote/remote_document.h"

namespace td::remote {
namespace {

TEST(RemoteDocument, AcceptsNamedNumbersTextsAndBooleans) {
  Values v;
  std::string error;
  ASSERT_TRUE(
      parse_document(R"({"check_version": "1.0.6", "ads_all_off": true, "gap": 2.5})", v, error))
      << error;
  EXPECT_EQ(std::get<std::string>(v.at("check_version")), "1.0.6");
  EXPECT_EQ(std::get<bool>(v.at("ads_all_off")), true);
  EXPECT_EQ(std::get<double>(v.at("gap")), 2.5);
  // What is kept for the next run reads back the same.
  Values again;
  ASSERT_TRUE(parse_document(write_document(v), again, error)) << error;
  EXPECT_EQ(again, v);
}

TEST(RemoteDocument, RefusesWhatIsNotADocumentOfNamedValues) {
  struct Case {
    std::string text;
    const char* error;
  };
  // Each error is only a fragment looked for in the full message. The oversized text holds
  // kMaxDocumentBytes letters plus 9 characters of JSON around them, and the long name is one
  // character over its limit.
  const Case cases[] = {
      {R"({"a": )", "malformed JSON"},
      {"", "malformed JSON"},
      {R"([1, 2])", "expected one JSON object"},
      {R"({"a": [1]})", "entry 'a' is array"},
      {R"({"a": {"b": 1}})", "entry 'a' is object"},
      {R"({"a": null})", "entry 'a' is null"},
      {"{\"a\": \"" + std::string(kMaxDocumentBytes, 'x') + "\"}", "larger than the limit"},
      {"{\"" + std::string(kMaxNameLength + 1, 'n') + "\": 1}", "longer than"},
  };
  for (const Case& c : cases) {
    // One entry is there before the parse, so a parser that cleared or added to the map before
    // failing would change the size.
    Values v{{"kept", true}};
    std::string error;
    EXPECT_FALSE(parse_document(c.text, v, error)) << c.text.substr(0, 40);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(v.size(), 1u) << "a failed parse leaves the values alone";
  }
  std::string many = "{";
  // The loop includes kMaxEntries itself, so the document has one entry too many. The comma goes
  // before each entry but the first.
  for (size_t i = 0; i <= kMaxEntries; ++i)
    many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  many += "}";
  Values v;
  std::string error;
  EXPECT_FALSE(parse_document(many, v, error));
  EXPECT_NE(error.find("more than the limit"), std::string::npos) << error;
}

TEST(RemoteDocument, TypedReadsConvertAsTheServiceDoes) {
  struct Case {
    Value v;
    double d;
    std::string s;
    bool b;
  };
  // A text counts as a number only when the whole of it is one: "3.25" gives 3.25 but "1.0.6"
  // gives 0, not 1. Booleans read as 0 even when true, and the number 2.5 reads as false.
  const Case cases[] = {
      {Value(2.5), 2.5, "2.5", false},
      {Value(true), 0.0, "true", true},
      {Value(false), 0.0, "false", false},
      {Value(std::string("1")), 1.0, "1", true},
      {Value(std::string("true")), 0.0, "true", true},
      {Value(std::string("3.25")), 3.25, "3.25", false},
      {Value(std::string("1.0.6")), 0.0, "1.0.6", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(as_double(c.v), c.d) << c.s;
    EXPECT_EQ(as_string(c.v), c.s);
    EXPECT_EQ(as_bool(c.v), c.b) << c.s;
  }
}

}  // namespace
}  // namespace td::remote
