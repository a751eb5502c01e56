// Cost of the store's hot paths: a changed write commits to SQLite, an unchanged one and a read
// only touch the in-memory map.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
