// Every acknowledged write survives the process being killed right after it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace td::store_test {
namespace {

class StoreKill : public StoreTest {};

std::string entry_key(int round, std::int32_t write) {
  return "round." + std::to_string(round) + ".write." + std::to_string(write);
}

// Child side: write, acknowledge each write on the pipe, and keep going until killed. Only the
// store and plain syscalls here: this is a forked copy of the test process.
[[noreturn]] void write_until_killed(const std::filesystem::path& path, int round, int ack_fd) {
  auto store = Store::open(path);
  for (std::int32_t write = 0;; ++write) {
    store->set_int("last." + std::to_string(round), write);
    store->set_string(entry_key(round, write), std::to_string(write * 7));
    store->set_float("speed", static_cast<float>(write) + 0.5f);
    if (::write(ack_fd, &write, sizeof write) != sizeof write) _exit(1);
  }
}

TEST_F(StoreKill, AcknowledgedWritesSurviveKill) {
  constexpr int kRounds = 20;
  std::vector<std::int32_t> acknowledged(kRounds, -1);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(fds[0]);
      write_until_killed(file(), round, fds[1]);
    }
    close(fds[1]);

    // Kill as soon as a few writes are acknowledged; more rounds let the child get further.
    const std::int32_t kill_after = round % 5;
    std::int32_t write = -1;
    while (read(fds[0], &write, sizeof write) == sizeof write && write < kill_after) {
    }
    ASSERT_EQ(write, kill_after) << "the child stopped before acknowledging";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Acknowledgements that were already in the pipe count too.
    while (read(fds[0], &write, sizeof write) == sizeof write) {
    }
    close(fds[0]);
    acknowledged[round] = write;

    auto store = Store::open(file());
    EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
    for (int done = 0; done <= round; ++done) {
      const std::int32_t last = acknowledged[done];
      EXPECT_GE(store->get_int("last." + std::to_string(done), -1), last) << "round " << done;
      for (std::int32_t w = 0; w <= last; ++w) {
        EXPECT_EQ(store->get_string(entry_key(done, w)), std::to_string(w * 7))
            << entry_key(done, w);
      }
    }
    EXPECT_GE(store->get_float("speed", -1.0f), static_cast<float>(write) + 0.5f);
  }
}

}  // namespace
}  // namespace td::store_test
