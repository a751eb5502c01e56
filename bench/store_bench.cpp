// Cost of the store's hot paths: a changed write commits to SQLite, an unchanged one and a read
// only touch the in-memory map.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

class StoreFile {
 public:
  StoreFile()
      : dir_(std::filesystem::temp_directory_path() /
             ("td_store_bench_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    store_ = td::Store::open(dir_ / "progress.db");
  }
  ~StoreFile() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  td::Store& store() { return *store_; }
  std::filesystem::path path() const { return dir_ / "progress.db"; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<td::Store> store_;
};

void BM_SetIntChanged(benchmark::State& state) {
  StoreFile file;
  std::int32_t value = 0;
  for (auto _ : state) file.store().set_int("coins", ++value);
}
BENCHMARK(BM_SetIntChanged);

void BM_SetIntUnchanged(benchmark::State& state) {
  StoreFile file;
  file.store().set_int("coins", 42);
  for (auto _ : state) file.store().set_int("coins", 42);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_GetInt(benchmark::State& state) {
  StoreFile file;
  for (int i = 0; i < 100; ++i) file.store().set_int("key." + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(file.store().get_int("key.42"));
}
BENCHMARK(BM_GetInt);

// Another process holds the write lock: a change must cost no more than a failed attempt, never
// a wait for the lock.
void BM_SetIntWhileLocked(benchmark::State& state) {
  td::set_log_echo(false);  // a warning and a recovery line per run of the benchmark
  StoreFile file;
  file.store().set_int("coins", 0);
  sqlite3* other = nullptr;
  sqlite3_open(file.path().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::int32_t value = 0;
  for (auto _ : state) file.store().set_int("coins", ++value);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  file.store().flush(std::chrono::milliseconds{0});
  td::set_log_echo(true);
}
BENCHMARK(BM_SetIntWhileLocked);

}  // namespace

BENCHMARK_MAIN();
