/*
 * Simulates an advertising network within the engine, with no real adverts behind it. Load and
 * consent requests become timers on real time, which frame_begin() runs when due. A full-screen
 * advert or the consent form is a cover: it suspends the engine until suspended_frame() finds its
 * time is up or close_cover() ends it, and its closing events are posted to the engine. Banners
 * are records that on_screen() reports with their computed sizes. The settings decide fills,
 * errors, rewards and the consent answer, and events are written to the engine's trace.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/store/store_service.h"

namespace td::ads {

namespace {
// The consent answer, kept like any other saved value.
constexpr const char* kConsentKey = "ads_consent_status";
// Saved in the store as plain integers, so renumbering them would change the meaning of answers
// already saved.
enum ConsentStatus { kUnknown = 0, kAccepted = 1, kRefused = 2 };

constexpr int kNoFill = 3;
constexpr int kNotReady = 1;
}  // namespace

const char* format_name(Format f) {
  switch (f) {
    case Format::banner:
      return "banner";
    case Format::interstitial:
      return "interstitial";
    case Format::app_open:
      return "app_open";
    case Format::rewarded:
      return "rewarded";
    case Format::rewarded_interstitial:
      return "rewarded_interstitial";
  }
  // Reached only by a value outside the enumerators, since every one of them returns above.
  return "banner";
}

const char* test_unit(Format f) {
  switch (f) {
    case Format::banner:
      return "td-test/banner";
    case Format::interstitial:
      return "td-test/interstitial";
    case Format::app_open:
      return "td-test/app-open";
    case Format::rewarded:
      return "td-test/rewarded";
    case Format::rewarded_interstitial:
      return "td-test/rewarded-interstitial";
  }
  return "td-test/banner";
}

// Fifteen significant digits without trailing zeros: 10.0 becomes "10" and 0.5 stays "0.5". The
// longest result fits the buffer.
std::string amount_text(double amount) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", amount);
  return buf;
}

const char* position_name(Position p) {
  switch (p) {
    case Position::top:
      return "top";
    case Position::bottom:
      return "bottom";
    case Position::top_left:
      return "top_left";
    case Position::top_right:
      return "top_right";
    case Position::bottom_left:
      return "bottom_left";
    case Position::bottom_right:
      return "bottom_right";
    case Position::center:
      return "center";
  }
  return "center";
}

// The generator is seeded from settings_, so that member must be constructed before rng_.
Network::Network(Engine& engine) : engine_(engine), rng_(settings_.seed) {}

void Network::configure(const NetworkSettings& s) {
  settings_ = s;
  // Reseeding restarts the random sequence, so the same settings and the same order of requests
  // repeat the same fills.
  rng_.seed(s.seed);
  in_service_ = s.in_service;
  // The consent answer lives in the store: make sure there is one now, not in the middle of
  // a frame's pass over the engine's systems.
  store(engine_);
}

void Network::set_screen_size(int width, int height) {
  screen_w_ = std::clamp(width, 1, 8192);
  screen_h_ = std::clamp(height, 1, 8192);
}

// Never runs fn inside this call: even a delay of 0 waits for frame_begin(). The running order
// number settles ties between timers due at the same moment.
void Network::after(double seconds, std::function<void()> fn) {
  timers_.push_back({engine_.time().real_time + seconds, timer_order_++, std::move(fn)});
}

// Rates of 1 and above or 0 and below are decided without drawing a number, so they leave the
// random sequence where it was.
bool Network::fills() {
  if (settings_.fill_rate >= 1) return true;
  if (settings_.fill_rate <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fill_rate;
}

// The common keys are written last and replace any of the same name in extra.
void Network::note(Format format, const std::string& unit, const char* event,
                   nlohmann::json extra) {
  extra["ev"] = "adnet";
  extra["format"] = format_name(format);
  extra["unit"] = unit;
  extra["event"] = event;
  engine_.trace(std::move(extra));
}

// --- consent ---

int Network::consent_status() const {
  return store(engine_).get_int(kConsentKey, kUnknown);
}

void Network::request_consent_info_update(bool /*under_age_of_consent*/, ErrorDone done) {
  // Out of service, the request gets no answer at all: done is dropped uncalled, so a caller
  // cannot rely on it to go on.
  if (!in_service_) return;
  after(0, [this, done = std::move(done)] {
    if (settings_.consent_error) {
      AdError e{2, "Consent information could not be updated (simulated error)"};
      engine_.trace({{"ev", "adnet"}, {"event", "consent_update_failed"}, {"error", e.message}});
      // The error lives on this lambda's stack; the pointer is valid only during the call.
      if (done) done(&e);
      return;
    }
    // A saved refusal counts as an answer too, so the form is wanted only while the status is
    // unknown.
    consent_needed_ = settings_.consent_required && consent_status() == kUnknown;
    engine_.trace(
        {{"ev", "adnet"}, {"event", "consent_updated"}, {"form_needed", consent_needed_}});
    if (done) done(nullptr);
  });
}

void Network::load_and_show_consent_form_if_required(ErrorDone dismissed) {
  // With nothing to ask, or a cover already up, the caller still gets its callback, without an
  // error, from a timer rather than from inside this call.
  if (!consent_needed_ || cover_) {
    after(0, [dismissed = std::move(dismissed)] {
      if (dismissed) dismissed(nullptr);
    });
    return;
  }
  engine_.trace({{"ev", "adnet"}, {"event", "consent_form_shown"}});
  cover_ = Cover{};  // not emplace(): clang 14 takes Cover as not default-constructible here
  cover_->until = engine_.time().real_time + settings_.form_seconds;
  cover_->form_dismissed = std::move(dismissed);
  engine_.suspend();
}

// A refusal blocks requests even where consent is not required; an unknown answer passes only
// where it is not.
bool Network::can_request_ads() const {
  int status = consent_status();
  if (status == kRefused) return false;
  return !settings_.consent_required || status == kAccepted;
}

void Network::initialize(std::function<void()> done) {
  after(0, [this, done = std::move(done)] {
    initialized_ = true;
    engine_.trace({{"ev", "adnet"}, {"event", "initialized"}});
    if (done) done();
  });
}

// --- full-screen adverts ---

void Network::load(Format format, const std::string& unit, const AdRequest& /*request*/,
                   LoadDone done) {
  if (!in_service_) return;
  note(format, unit, "load");
  // Whether the request fills is drawn when the latency has passed, so fill results follow the
  // order in which loads finish, not the order in which they were made.
  after(settings_.latency, [this, format, unit, done = std::move(done)] {
    if (!fills()) {
      AdError e{kNoFill, "No fill."};
      note(format, unit, "failed_to_load", {{"error", e.message}});
      if (done) done({}, &e, {});
      return;
    }
    // Adverts and banners draw ids from the same counter.
    AdHandle ad{next_id_++};
    adverts_[ad.id] = Advert{format, unit, false, {}};
    note(format, unit, "loaded", {{"ad", ad.id}});
    if (done)
      done(ad, nullptr, "simulated network, unit " + unit + ", advert " + std::to_string(ad.id));
  });
}

// An advert can be shown once, and not while another advert or the consent form covers the screen.
bool Network::can_show(AdHandle ad) const {
  auto it = adverts_.find(ad.id);
  return it != adverts_.end() && !it->second.used && !cover_;
}

void Network::set_events(AdHandle ad, FullScreenEvents events) {
  if (auto it = adverts_.find(ad.id); it != adverts_.end()) it->second.events = std::move(events);
}

void Network::show(AdHandle ad, std::function<void(const Reward&)> on_reward) {
  auto it = adverts_.find(ad.id);
  if (it == adverts_.end()) return;
  Advert& a = it->second;
  if (!can_show(ad) || settings_.fail_to_open) {
    // The simulated failure takes precedence, then an advert already used; the advert is known to
    // exist here, so a cover is the only cause left.
    AdError e = settings_.fail_to_open
                    ? AdError{kNotReady, "The advert failed to open (simulated)."}
                : a.used ? AdError{kNotReady, "The advert has already been shown."}
                         : AdError{kNotReady, "Another full-screen advert is showing."};
    note(a.format, a.unit, "failed_to_open", {{"error", e.message}});
    // The advert is looked up again by id because it may be destroyed before the timer runs; then
    // nobody is told. The reward callback is dropped on this path.
    after(0, [this, id = ad.id, e] {
      auto found = adverts_.find(id);
      if (found != adverts_.end() && found->second.events.failed_to_open)
        found->second.events.failed_to_open(e);
    });
    return;
  }
  // Marked before the handlers run, so a handler that tries to show the same advert again is
  // refused.
  a.used = true;
  const bool rewarded = a.format == Format::rewarded || a.format == Format::rewarded_interstitial;
  const bool to_end = !rewarded || settings_.watch_to_end;
  cover_ = Cover{};
  cover_->ad = ad;
  // A rewarded advert not watched to its end closes at half time and earns nothing: with
  // show_seconds at 10 it stays for 5. Other formats stay for the full time.
  cover_->until = engine_.time().real_time + settings_.show_seconds * (to_end ? 1 : 0.5);
  cover_->rewarded_to_end = rewarded && to_end;
  cover_->on_reward = std::move(on_reward);
  // Copies: a handler may destroy the advert.
  FullScreenEvents ev = a.events;
  Format format = a.format;
  std::string unit = a.unit;
  note(format, unit, "opened");
  // The opening events are delivered inside show(), with the cover already set but the engine not
  // yet suspended by this call.
  if (ev.opened) ev.opened();
  note(format, unit, "impression");
  if (ev.impression) ev.impression();
  note(format, unit, "paid", {{"micros", settings_.paid_micros}, {"currency", settings_.currency}});
  if (ev.paid) ev.paid(settings_.paid_micros, settings_.currency);
  if (settings_.clicks) {
    note(format, unit, "clicked");
    if (ev.clicked) ev.clicked();
  }
  engine_.suspend();
}

void Network::destroy(AdHandle ad) {
  auto it = adverts_.find(ad.id);
  if (it == adverts_.end()) return;
  // An advert on screen stays up until it closes; its handlers are dropped with it.
  adverts_.erase(it);
}

void Network::close_cover() {
  if (cover_) finish_cover();
}

// Needs a cover to be present. It is moved out and cleared before anything else, so that the
// posted handlers can show the next advert.
void Network::finish_cover() {
  Cover c = std::move(*cover_);
  cover_.reset();
  engine_.resume();
  // Delivered at the start of the next frame, before any sequence resumes.
  if (!c.ad) {
    const bool accept = settings_.consent_accept;
    // The answer is saved before the callback is posted, so can_request_ads() already reflects it
    // when form_dismissed runs.
    store(engine_).set_int(kConsentKey, accept ? kAccepted : kRefused);
    consent_needed_ = false;
    engine_.post([this, c = std::move(c), accept] {
      engine_.trace({{"ev", "adnet"}, {"event", "consent_form_dismissed"}, {"accepted", accept}});
      if (c.form_dismissed) c.form_dismissed(nullptr);
    });
    return;
  }
  engine_.post([this, c = std::move(c)] {
    // Looked up at delivery: if the advert was destroyed meanwhile, its closed handler is gone and
    // the defaults below serve the trace. An earned reward is still paid, because on_reward
    // travels with the cover.
    auto it = adverts_.find(c.ad.id);
    FullScreenEvents ev = it != adverts_.end() ? it->second.events : FullScreenEvents{};
    Format format = it != adverts_.end() ? it->second.format : Format::interstitial;
    std::string unit = it != adverts_.end() ? it->second.unit : std::string();
    // The reward comes before the closed event, so a closed handler can already know whether one
    // was earned.
    if (c.rewarded_to_end) {
      Reward r{settings_.reward_type, settings_.reward_amount};
      note(format, unit, "reward", {{"type", r.type}, {"amount", r.amount}});
      if (c.on_reward) c.on_reward(r);
    }
    note(format, unit, "closed");
    if (ev.closed) ev.closed();
  });
}

// --- banners ---

BannerHandle Network::create_banner(const std::string& unit, BannerSize size, Position position) {
  BannerHandle b{next_id_++};
  // A new banner is only a record; it is reported on screen once a load has succeeded.
  banners_[b.id] = Banner{unit, size, position};
  return b;
}

void Network::load_banner(BannerHandle banner, const AdRequest& /*request*/,
                          std::function<void()> loaded,
                          std::function<void(const AdError&)> failed) {
  auto it = banners_.find(banner.id);
  if (it == banners_.end() || !in_service_) return;
  note(Format::banner, it->second.unit, "load", {{"banner", banner.id}});
  after(settings_.latency, [this, id = banner.id, loaded = std::move(loaded),
                            failed = std::move(failed)] {
    auto found = banners_.find(id);
    if (found == banners_.end()) return;  // destroyed while loading
    Banner& b = found->second;
    if (!fills()) {
      AdError e{kNoFill, "No fill."};
      note(Format::banner, b.unit, "failed_to_load", {{"banner", id}, {"error", e.message}});
      if (failed) failed(e);
      return;
    }
    b.loaded = true;
    // A successful load makes the banner visible, overriding an earlier hide_banner().
    b.visible = true;
    OnScreen v = banner_view(b);
    note(Format::banner, b.unit, "loaded",
         {{"banner", id}, {"position", position_name(b.position)}, {"size", {v.width, v.height}}});
    if (loaded) loaded();
  });
}

void Network::show_banner(BannerHandle banner) {
  if (auto it = banners_.find(banner.id); it != banners_.end()) it->second.visible = true;
}

void Network::hide_banner(BannerHandle banner) {
  if (auto it = banners_.find(banner.id); it != banners_.end()) it->second.visible = false;
}

void Network::destroy_banner(BannerHandle banner) {
  banners_.erase(banner.id);
}

// Fixed sizes pass through unchanged. An adaptive banner takes its own width up to the screen's,
// or the full screen width if it has none. Its height is width / 6.4, rounded and kept within 50
// to 90: 360 gives 56, 728 gives 90. A smart banner spans the screen, with a height chosen by
// screen height: 32 up to 400, 50 up to 720, 90 above.
OnScreen Network::banner_view(const Banner& b) const {
  OnScreen v{Format::banner, b.unit, b.position, b.size.width, b.size.height};
  auto height_for = [](int w) {
    return std::clamp(static_cast<int>(std::lround(w / 6.4)), 50, 90);
  };
  if (b.size.kind == BannerSize::Kind::adaptive) {
    v.width = b.size.width > 0 ? std::min(b.size.width, screen_w_) : screen_w_;
    v.height = height_for(v.width);
  } else if (b.size.kind == BannerSize::Kind::smart) {
    v.width = screen_w_;
    v.height = screen_h_ <= 400 ? 32 : screen_h_ <= 720 ? 50 : 90;
  }
  return v;
}

std::vector<OnScreen> Network::on_screen() const {
  std::vector<OnScreen> out;
  for (const auto& [id, b] : banners_)
    if (b.loaded && b.visible) out.push_back(banner_view(b));
  if (cover_) {
    // The last value marks the consent form, which has no advert. The form and an advert destroyed
    // while showing both keep the interstitial format and an empty unit.
    OnScreen full{Format::interstitial, {}, Position::center, screen_w_, screen_h_, !cover_->ad};
    if (auto it = adverts_.find(cover_->ad.id); it != adverts_.end()) {
      full.format = it->second.format;
      full.unit = it->second.unit;
    }
    out.push_back(full);
  }
  return out;
}

// --- time ---

void Network::frame_begin() {
  const double now = engine_.time().real_time;
  std::vector<Timer> due;
  // Due timers leave the list before any of them runs, because a callback may call after() and
  // grow it. A timer added that way waits for the next call, even with no delay. The small
  // tolerance lets a timer count as due despite rounding in the time sum.
  auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return t.at > now + 1e-9; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  // Callbacks run by due time, and in order of request when the times are equal.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  for (auto& t : due) t.fn();
}

void Network::suspended_frame() {
  if (cover_ && engine_.time().real_time + 1e-9 >= cover_->until) finish_cover();
}

// Created on first use and owned by the engine from then on; later calls return the same one.
Network& network(Engine& engine) {
  if (auto* n = engine.system<Network>()) return *n;
  return *engine.add_system(std::make_unique<Network>(engine));
}

}  // namespace td::ads
