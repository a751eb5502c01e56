/*
 * Logs a failed save once per primary result code and stays silent on repeats.
 */
#include "platform/store/write_failures.h"

#include <string>

#include "platform/core/log.h"

namespace td::kv {

bool WriteFailures::report(const std::filesystem::path& file, std::string_view key, int rc,
                           std::string_view detail) {
  // Extended codes keep the primary one in the low byte: 266 and 778 both give 10, so they share
  // one log line.
  const auto primary = static_cast<std::size_t>(rc & 0xff);
  if (logged_.test(primary)) return false;
  logged_.set(primary);
  std::string message = "Could not save '";
  message.append(key).append("' to '").append(file.string()).append("' (");
  message.append(detail).append("); the value is kept for this run only. Further failures of ");
  message.append("this kind are not logged.");
  log_error(message);
  return true;
}

}  // namespace td::kv
