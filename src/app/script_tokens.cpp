/*
 * Scans a line once from left to right, skipping blanks and adding one Token for each word until a
 * comment or the end. Quoted and bare words take separate branches, and the first quoting fault
 * ends the scan with an error text.
 */
#include "app/script_tokens.h"

namespace app {

namespace {
bool blank(char c) {
  // The carriage return counts as blank so that lines ending in CRLF leave no stray character in
  // the last word.
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

bool split_line(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ may follow a backslash in quoted text";
            return false;
          }
          c = line[i++];
        }
        t.text += c;
      }
      if (!closed) {
        error = "quoted text is not closed";
        return false;
      }
      if (i < line.size() && !blank(line[i]) && line[i] != '#') {
        error = "a space must follow quoted text";
        return false;
      }
    } else {
      // A # ends a bare word too: a#b yields a, and the rest is comment.
      while (i < line.size() && !blank(line[i]) && line[i] != '#') {
        if (line[i] == '"') {
          error = "a quote inside a word; quote the whole word";
          return false;
        }
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace app
