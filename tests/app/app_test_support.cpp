/*
 * Runs the built game as a child process and turns what it leaves behind into values a test can
 * check. play_level writes the script into a temporary folder, passes it to run_towndrive and
 * parses the trace with read_trace before the folder is removed on return. trace_errors and
 * pose_at then search the parsed events. A missing executable, a bad trace line or an absent pose
 * is recorded as a test failure rather than thrown, so the caller carries on with an empty or
 * shorter result.
 */
#include "app_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "towndrive-app-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern must be a writable buffer and names the real
  // folder only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const {
  auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<nlohmann::json> read_trace(const std::filesystem::path& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(read_file(path));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before parsing, so rejected lines count too and the number matches the line in the
    // file.
    ++n;
    try {
      out.push_back(nlohmann::json::parse(line));
    } catch (const std::exception& e) {
      ADD_FAILURE() << path << " line " << n << " is not JSON: " << line;
    }
  }
  return out;
}

std::vector<std::string> trace_errors(const std::vector<nlohmann::json>& trace) {
  std::vector<std::string> out;
  for (const nlohmann::json& e : trace)
    if (e["ev"] == "log" && e["level"] == "error") out.push_back(e["msg"]);
  return out;
}

nlohmann::json pose_at(const std::vector<nlohmann::json>& trace, double rt) {
  for (const nlohmann::json& e : trace)
    if (e["ev"] == "pose" && std::abs(e["rt"].get<double>() - rt) < 1e-6) return e;
  ADD_FAILURE() << "no pose at " << rt;
  return nlohmann::json::object();
}

std::vector<nlohmann::json> play_level(int level, const std::string& script) {
  TempDir dir;
  const auto trace = dir / "trace.jsonl";
  const RunResult r = run_towndrive(
      {"--headless", "--assets", TD_ASSETS_DIR, "--ads", "in_service=false", "--scene", "GM_PLay",
       "--level", std::to_string(level), "--script", dir.write("play.txt", script).string(),
       "--trace", trace.string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return read_trace(trace);
}

namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

RunResult run_towndrive(const std::vector<std::string>& args, const std::string& env) {
  const std::filesystem::path exe = TD_TOWNDRIVE_EXE;
  if (!std::filesystem::exists(exe)) {
    ADD_FAILURE() << "the game is not built: " << exe;
    return {};
  }
  TempDir io;
  // env stays unquoted so that the shell splits it into a command and its arguments; the
  // executable and each argument are quoted to stay one word.
  std::string cmd = env + " " + quote(exe.string());
  for (auto& a : args) cmd += " " + quote(a);
  cmd += " >" + quote((io / "out").string()) + " 2>" + quote((io / "err").string()) + " </dev/null";
  int status = std::system(cmd.c_str());
  RunResult r;
  // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands for
  // a command that did not exit normally.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(io / "out");
  r.err = read_file(io / "err");
  return r;
}

}  // namespace app::test
