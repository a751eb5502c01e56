// Any bytes as the saved-progress file: the store opens it (or sets it aside as damaged and
// starts fresh), serves reads and takes a write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

// Memory-backed when the machine has it: each run syncs the file, which a disk makes slow.
std::filesystem::path scratch_dir() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  return base / ("td_store_fuzz_" + std::to_string(getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = scratch_dir();
  td::set_log_echo(false);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "progress.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    auto store = td::Store::open(file);
    store->get_int("TotalCash");
    store->get_string("Name_Farst");
    store->set_int("TotalCash", store->get_int("TotalCash") + 1);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
