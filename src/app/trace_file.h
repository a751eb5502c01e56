#pragma once
// The trace: JSON lines, one event a line, each flushed as it is written so that a run that
// dies loses at most the line it was writing.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"

namespace app {

class TraceFile final : public td::TraceSink {
 public:
  // Creates or truncates the file; null (and `error` set) when it cannot.
  static std::unique_ptr<TraceFile> open(const std::filesystem::path& path, std::string& error);
  ~TraceFile() override;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void write(const nlohmann::json& event) override;
  // False once a write has failed (disk full, file gone); reported once on stderr.
  bool ok() const { return ok_; }

 private:
  TraceFile(std::FILE* f, std::string name) : file_(f), name_(std::move(name)) {}
  std::FILE* file_;
  std::string name_;
  bool ok_ = true;
};

}  // namespace app
