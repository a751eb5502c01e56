/*
 * Gives the core tests a behaviour whose callbacks pass through note, which appends
 * "label.callback" to a journal owned by the test. It also declares fields of several kinds and
 * two named handlers, for tests of scene loading, copying and messages.
 */
#pragma once
// A behaviour that writes each callback it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/trace_collector.h"

namespace td::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  size_t count(const std::string& s) const {
    size_t n = 0;
    // Adds 1 for a line equal to s as a whole, so a prefix such as "a.st" counts nothing.
    for (auto& l : lines) n += l == s;
    return n;
  }
};

class Probe : public Behaviour {
  TD_BEHAVIOUR(Probe)
 public:
  Probe() = default;
  Probe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
  // Not owned. It must outlive the probe, which still writes on_disable and on_destroy during
  // engine teardown.
  Journal* journal = nullptr;
  std::string label = "p";
  bool log_frames = false;  // update/late_update/fixed_update are noisy
  int32_t number = 0;
  float speed = 1.5f;
  std::string text;
  Ref<GameObject> other;
  std::vector<Ref<GameObject>> list;
  Ref<Probe> peer;
  int pings = 0;

  // These names are the keys a scene file may use under "fields"; others are refused as unknown.
  void fields(Fields& f) override {
    f("label", label);
    f("number", number);
    f("speed", speed);
    f("text", text);
    f("other", other);
    f("list", list);
    f("peer", peer);
    f.on("Ping", this, &Probe::Ping);
    f.on("Add", this, &Probe::Add);
  }
  void Ping() {
    ++pings;
    note("Ping");
  }
  void Add(int32_t n) { number += n; }

  void awake() override { note("awake"); }
  void on_enable() override { note("on_enable"); }
  void start() override { note("start"); }
  void fixed_update() override {
    if (log_frames) note("fixed_update");
  }
  void update() override {
    if (log_frames) note("update");
  }
  void late_update() override {
    if (log_frames) note("late_update");
  }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }

  void note(const std::string& what) {
    // Without a journal the probe stays silent.
    if (journal) journal->add(label + "." + what);
  }
};


inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace td::test
