/*
 * Drives the audio components on a bare engine and checks them from two sides: the "sound" events
 * in the trace and the calls that an output receives. Each test gets a new engine with a silent
 * source at Menu/Music, starts sounds through it, runs engine time where needed and compares the
 * recorded strings in order. The engine lives in the fixture and outlives an output declared in a
 * test body, so a test that sets one must take it off again before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "support/trace_collector.h"

namespace td::test {
namespace {

constexpr double kFrame = 1.0 / 60;

struct SoundTrace : TraceCollector {
  // The "sound" events as "op clip path".
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    // Reading with an empty default keeps an event that lacks one of these keys from throwing; it
    // only leaves a gap in the line.
    for (auto& e : events)
      if (e.value("ev", "") == "sound")
        out.push_back(e.value("op", "") + " " + e.value("clip", "") + " " + e.value("path", ""));
    return out;
  }
};

// Records what reaches the speakers.
struct FakeOutput : AudioOutput {
  std::vector<std::string> calls;
  void start_voice(uint64_t v, const std::string& clip, float volume, bool loop) override {
    // std::to_string prints a float with six decimals, so a volume of a half reads "0.500000" in
    // the expected calls.
    calls.push_back("start " + std::to_string(v) + " " + clip + " " + std::to_string(volume) +
                    (loop ? " loop" : ""));
  }
  void stop_voice(uint64_t v) override { calls.push_back("stop " + std::to_string(v)); }
  void set_voice_volume(uint64_t v, float volume) override {
    calls.push_back("volume " + std::to_string(v) + " " + std::to_string(volume));
  }
  void set_listener(float volume, bool paused) override {
    calls.push_back("listener " + std::to_string(volume) + (paused ? " paused" : ""));
  }
};

using Lines = std::vector<std::string>;

struct AudioTest : ::testing::Test {
  SoundTrace trace;
  Engine engine;
  GameObject* menu = nullptr;
  AudioSource* music = nullptr;

  AudioTest() {
    engine.set_trace(&trace);
    register_audio_components(engine.registry());
    menu = engine.create_object("Menu");
    music = add_source(menu, "Music", "theme");
  }
  AudioSource* add_source(GameObject* parent, const std::string& name, const std::string& clip) {
    GameObject* o = engine.create_object(name, parent);
    auto* s = o->add_component<AudioSource>();
    // Sources play on awake unless told otherwise, so the flag is cleared before the clip is set.
    // Without this, the "play" events the tests expect could be joined by one from the setup.
    s->play_on_awake = false;
    s->clip = clip;
    return s;
  }
};

TEST_F(AudioTest, PlayOneShotAndStopAreTracedWithPathAndClip) {
  music->play();
  music->play_one_shot("click");
  music->stop();
  // The one-shot is traced under its own clip but with the path of the source that played it,
  // while the stop names the source's clip.
  EXPECT_EQ(trace.sounds(), (Lines{"play theme Menu/Music", "play_once click Menu/Music",
                                   "stop theme Menu/Music"}));
  for (auto& e : trace.events) {
    EXPECT_TRUE(e.contains("rt") && e.contains("t") && e.contains("f")) << e.dump();
  }
  EXPECT_FALSE(music->is_playing());
  music->stop();
  EXPECT_EQ(trace.sounds().size(), 3u) << "stopping silence is not traced";
}

TEST_F(AudioTest, NothingPlaysFromADisabledInactiveOrEmptySource) {
  struct Case {
    const char* name;
    std::function<void(AudioTest&)> setup;
  };
  const Case cases[] = {
      {"disabled", [](AudioTest& t) { t.music->set_enabled(false); }},
      {"own object inactive", [](AudioTest& t) { t.music->game_object().set_active(false); }},
      {"parent inactive", [](AudioTest& t) { t.menu->set_active(false); }},
      {"no clip", [](AudioTest& t) { t.music->clip.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.events.clear();
    // Undoes whatever the previous case switched off, so that each case has a single reason for
    // silence. Play-on-awake is off for this source, so enabling it again adds no event.
    music->set_enabled(true);
    menu->set_active(true);
    music->game_object().set_active(true);
    music->clip = "theme";
    c.setup(*this);
    music->play();
    // A one-shot brings its own clip, so an empty clip field is no reason for it to stay silent
    // and that case leaves it out.
    if (c.name != std::string("no clip")) music->play_one_shot("click");
    EXPECT_FALSE(music->is_playing());
    EXPECT_TRUE(trace.sounds().empty());
  }
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  GameObject* o = engine.create_object("Horn");
  // Being inactive while the component is added leaves time to set the clip before the source
  // first wakes. Activating the object then gives the first "play", and the disable and enable
  // below give the second. The disable itself adds no "stop" event.
  o->set_active(false);
  auto* s = o->add_component<AudioSource>();
  s->clip = "beep";
  o->set_active(true);
  s->set_enabled(false);
  EXPECT_FALSE(s->is_playing()) << "disabling silences it";
  s->set_enabled(true);
  EXPECT_EQ(trace.sounds(), (Lines{"play beep Horn", "play beep Horn"}));
  EXPECT_TRUE(s->is_playing());
}

TEST_F(AudioTest, ClipsEndAfterTheirLengthOnTheAudioClock) {
  AudioSystem& a = audio(engine);
  a.set_clip_length("horn", 0.5);
  AudioSource* loop = add_source(menu, "Engine", "idle");
  loop->loop = true;
  loop->play();
  music->play();  // "theme": unknown length, 1 s
  music->play_one_shot("horn");
  engine.set_time_scale(0);  // sound ignores the game's time scale
  // Stepping to 0.4 s leaves both sounds going, 0.6 s is past the horn's 0.5 s but short of the
  // theme's 1 s, and 1.1 s is past both.
  engine.run_for(0.4);
  EXPECT_TRUE(music->is_playing());
  engine.run_for(0.2);
  EXPECT_TRUE(music->is_playing()) << "the one-shot is over but the clip is not";
  engine.run_for(0.5);
  EXPECT_FALSE(music->is_playing());
  EXPECT_TRUE(loop->is_playing()) << "a looping clip plays until stopped";

  music->play();
  a.set_paused(true);
  // Three seconds is well over the clip's 1 s, so it would have ended here if its position moved
  // during the pause. The 1.1 s after the pause then have to be enough to finish it.
  engine.run_for(3);
  EXPECT_TRUE(music->is_playing()) << "a paused listener holds every sound where it is";
  a.set_paused(false);
  engine.run_for(1.1);
  EXPECT_FALSE(music->is_playing());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndKeptAcrossScenes) {
  AudioSystem& a = audio(engine);
  EXPECT_EQ(&a, &audio(engine)) << "one audio system per engine";
  EXPECT_FLOAT_EQ(a.listener_volume(), 1);
  const std::pair<float, float> cases[] = {{0, 0}, {0.5f, 0.5f}, {-1, 0}, {3, 1}, {1, 1}};
  for (auto [in, out] : cases) {
    a.set_listener_volume(in);
    EXPECT_FLOAT_EQ(a.listener_volume(), out) << in;
  }
  // Zero differs from the starting volume of 1, so a scene load that reset the listener would show
  // up here.
  a.set_listener_volume(0);
  engine.scenes().add_text("Next", R"({"objects": []})");
  engine.load_scene_now("Next");
  EXPECT_FLOAT_EQ(audio(engine).listener_volume(), 0);
}

TEST_F(AudioTest, SourceVolumeIsClampedAndReadFromScenes) {
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-2, 0}, {7, 1}};
  for (auto [in, out] : cases) {
    music->set_volume(in);
    EXPECT_FLOAT_EQ(music->volume(), out) << in;
  }
  // The volume of 1.5 in the scene has to pass through the same clamp as set_volume and come out
  // as 1. Loading alone must start the clip, since nothing here calls play.
  engine.scenes().add_text("Level", R"({"objects": [{"name": "BG_Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "level_theme", "volume": 1.5, "loop": true,
                                       "play_on_awake": true}}]}]})");
  engine.load_scene_now("Level");
  auto* bg = engine.find("BG_Music")->get_component<AudioSource>();
  EXPECT_FLOAT_EQ(bg->volume(), 1);
  EXPECT_TRUE(bg->is_playing());
  EXPECT_EQ(trace.sounds().back(), "play level_theme BG_Music");
  nlohmann::json state;
  bg->describe_state(state);
  EXPECT_EQ(state, (nlohmann::json{{"clip", "level_theme"}, {"volume", 1.0f}, {"playing", true}}));
}

TEST_F(AudioTest, TheOutputHearsVoicesVolumesAndTheListener) {
  FakeOutput out;
  AudioSystem& a = audio(engine);
  a.set_output(&out);
  music->set_volume(0.5f);
  music->play();
  // The one-shot's own scale multiplies the source's volume, so voice 2 starts at 0.5 * 0.5 =
  // 0.25. When the source goes to 1 below, the scale is kept and voice 2 moves to 1 * 0.5 = 0.5.
  music->play_one_shot("click", 0.5f);
  music->set_volume(1);
  music->set_mute(true);
  // Listener volume goes out as a call of its own and is not multiplied into the voices, so no
  // "volume" line follows it.
  a.set_listener_volume(0);
  music->stop();
  engine.destroy(menu);
  engine.frame(kFrame);
  a.set_output(nullptr);
  EXPECT_EQ(out.calls, (Lines{
                           "listener 1.000000",
                           "start 1 theme 0.500000",
                           "start 2 click 0.250000",
                           "volume 1 1.000000",
                           "volume 2 0.500000",
                           "volume 1 0.000000",
                           "volume 2 0.000000",
                           "listener 0.000000",
                           "stop 1",
                           "stop 2",
                       }));
}

TEST_F(AudioTest, DestroyingAPlayingSourceSilencesItWithoutATraceEvent) {
  FakeOutput out;
  audio(engine).set_output(&out);
  // A looping clip cannot run out by itself, so the "stop 1" seen by the output must come from the
  // destruction.
  music->loop = true;
  music->play();
  engine.destroy(menu);
  engine.frame(kFrame);
  EXPECT_EQ(out.calls.back(), "stop 1");
  EXPECT_EQ(trace.sounds(), Lines{"play theme Menu/Music"});
  audio(engine).set_output(nullptr);
}

}  // namespace
}  // namespace td::test
