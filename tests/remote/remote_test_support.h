/*
 * Both helpers tie a resource to an object's lifetime, so a test cleans up even when an assertion
 * ends it early. The folder is removed with its object, and the server accepts requests from the
 * end of its constructor until stop() has joined its thread.
 */
#pragma once
// A scratch folder and a tiny HTTP server on 127.0.0.1 (an ephemeral port) for the remote
// configuration's tests.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace td::remote::test {

class Scratch {
 public:
  Scratch() {
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one program.
    path_ = std::filesystem::temp_directory_path() /
            ("td_remote_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path write(const std::string& name, const std::string& text) const {
    auto p = path_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the byte count exact for the size limit tests.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  static std::atomic<int>& counter() {
    static std::atomic<int> n{0};
    return n;
  }
  std::filesystem::path path_;
};

// Serves `body` at /config.json, optionally after a delay; stops when destroyed.
class LocalServer {
 public:
  explicit LocalServer(std::string body, std::chrono::milliseconds delay = {})
      : body_(std::move(body)), delay_(delay) {
    // The handler runs on the server's threads and reads the members through this, so body_ and
    // delay_ must stay unchanged while it serves.
    server_.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
      if (delay_.count()) std::this_thread::sleep_for(delay_);
      res.set_content(body_, "application/json");
    });
    // Binding comes before the thread starts, so port_ is set once and url() is valid when the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), hence the thread. The wait that follows means a test can
    // connect at once.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() { stop(); }
  void stop() {
    // Stopping first lets the listening call return; joining first would wait forever. The
    // joinable check lets the destructor call this again after a test already has.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }

 private:
  httplib::Server server_;
  std::string body_;
  std::chrono::milliseconds delay_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace td::remote::test
