#include "app/trace_file.h"

#include <cerrno>
#include <cstring>

namespace app {

std::unique_ptr<TraceFile> TraceFile::open(const std::filesystem::path& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write the trace '" + path.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(new TraceFile(f, path.string()));
}

TraceFile::~TraceFile() {
  std::fclose(file_);
}

void TraceFile::write(const nlohmann::json& event) {
  if (!ok_) return;
  // Game text may hold broken UTF-8 (typed names); never let that end the run.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    ok_ = false;
    // Not through the game log: that would come straight back here.
    std::fprintf(stderr, "towndrive: writing the trace '%s' failed: %s\n", name_.c_str(),
                 std::strerror(errno));
  }
}

}  // namespace app
