// The path follower: every follow type under every loop type, and the edge cases of arrival,
// waiting, obstacles, moving waypoints, direction changes and missing waypoints.
#include "game/traffic/waypoint_mover.h"

#include <string>
#include <vector>

#include "traffic_fixture.h"

namespace traffic_test {
namespace {

struct Follow {
  FollowType type;
  const char* name;
  float speed;    // units/s (SmoothDamping: smoothing time)
  float damping;  // the smooth turning types turn all the way in one step at 50
};
// SmoothDamping reads the speed as a smoothing time, so it gets 0.2 s; the 5 used by the others
// would make it crawl for seconds to each waypoint.
const Follow kFollows[] = {
    {FollowType::Simple, "Simple", 5, 3},
    {FollowType::Facing, "Facing", 5, 3},
    {FollowType::SmoothFacing, "SmoothFacing", 5, 50},
    {FollowType::SmoothDamping, "SmoothDamping", 0.2f, 3},
    {FollowType::Simple2D, "Simple2D", 5, 50},
    {FollowType::Facing2D, "Facing2D", 5, 3},
    {FollowType::SmoothFacing2D, "SmoothFacing2D", 5, 50},
    {FollowType::Teleport, "Teleport", 5, 3},
    {FollowType::InvertedFacing, "InvertedFacing", 5, 3},
};

// How a path ends: the object is destroyed, it survives but stands idle, or it keeps moving.
enum class End { destroyed, finished, running };
struct Loop {
  LoopType type;
  const char* name;
  int passes;
  std::vector<int> arrivals;  // waypoints reached, in order (at least these)
  End end;
};
const Loop kLoops[] = {
    {LoopType::Once, "Once", 0, {0, 1, 2}, End::destroyed},
    {LoopType::Cycled, "Cycled", 0, {0, 1, 2, 0, 1, 2, 0}, End::running},
    // Each end is reached twice: once arriving, once more as the turn's own target.
    {LoopType::PingPong, "PingPong", 0, {0, 1, 2, 2, 1, 0, 0, 1, 2}, End::running},
    {LoopType::SeveralTimes, "SeveralTimes 3", 3, {0, 1, 2, 0, 1, 2, 0, 1, 2}, End::finished},
};

// A straight path in the x axis, in the plane the 2D types turn in.
const std::vector<Vec3> kLine = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}};

class WaypointMoverTest : public TrafficWorld {};

// Runs each pairing of the two tables on a fresh path and mover, then checks the order of arrivals
// and the state the loop type leaves behind. The objects are discarded after each pairing so that
// the next one starts alone.
TEST_F(WaypointMoverTest, EveryFollowTypeUnderEveryLoopType) {
  for (const Follow& f : kFollows) {
    for (const Loop& l : kLoops) {
      SCOPED_TRACE(std::string(f.name) + " / " + l.name);
      WaypointsHolder& h = path(kLine);
      WaypointMover& m = mover(&h, kLine[0], f.type, l.type);
      m.movementSpeed = f.speed;
      m.damping = f.damping;
      m.numberOfLoops = l.passes;
      // A Ref tests false once its object is destroyed, which LoopType::Once brings about; a plain
      // reference would dangle.
      td::Ref<td::GameObject> obj = &m.game_object();
      td::Ref<MessageProbe> heard = &probe(m);
      std::vector<int> arrivals;
      // The probe goes away with the mover, so arrivals are also written to this local list, which
      // is still readable after a Once path.
      heard->arrivals_copy = &arrivals;
      // Stops when the mover is gone or one arrival beyond the expected list has come in. A
      // finished SeveralTimes path gives no extra arrival, so it runs all 3000 steps, which also
      // shows that it stays quiet.
      for (int i = 0; i < 3000 && obj && arrivals.size() < l.arrivals.size() + 1; ++i) steps();
      ASSERT_GE(arrivals.size(), l.arrivals.size());
      // Drops the surplus arrival of a path that runs on, so that only the expected beginning is
      // compared.
      arrivals.resize(l.arrivals.size());
      EXPECT_EQ(arrivals, l.arrivals);
      switch (l.end) {
        case End::destroyed:
          steps();
          EXPECT_FALSE(obj);
          break;
        case End::finished:
          steps(100);
          ASSERT_TRUE(obj);
          // An index of -1 marks a path that has run out, so it must not be used to index the
          // waypoints.
          EXPECT_EQ(m.currentWaypoint, -1);
          EXPECT_FALSE(m.isMoving());
          EXPECT_EQ(heard->arrivals.size(), l.arrivals.size());  // nothing after the last pass
          EXPECT_LT(distance(obj->position(), kLine[2]), m.waypointActivationDistance + 0.2f);
          break;
        case End::running:
          ASSERT_TRUE(obj);
          EXPECT_TRUE(m.isMoving());
          break;
      }
      discard({obj.get(), &h.game_object()});
    }
  }
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

TEST_F(WaypointMoverTest, OneOrNoLoopsGiveOnePass) {
  // Zero does not mean endless or none: it gives the same single pass as 1. Teleport makes an
  // arrival in each step, so 10 steps are more than the three waypoints need.
  for (int loops : {0, 1}) {
    SCOPED_TRACE(loops);
    WaypointsHolder& h = path(kLine);
    WaypointMover& m = mover(&h, kLine[0], FollowType::Teleport, LoopType::SeveralTimes);
    m.numberOfLoops = loops;
    steps(10);
    EXPECT_EQ(probe(m).arrivals, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.currentWaypoint, -1);
    discard({&m.game_object(), &h.game_object()});
  }
}

// The mover stands at the origin, so the distances can be read off the points. On a tie a later
// waypoint must not replace an earlier one: in the second case 1 and 2 are both 3 away and 1
// stays.
TEST_F(WaypointMoverTest, NearestWaypointStartPicksTheLowerIndexOnATie) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    game::UsedAxis ignore;
    int start;
  };
  const Case cases[] = {
      {"plain nearest", {{9, 0, 0}, {2, 0, 0}, {5, 0, 0}}, {}, 1},
      {"tie between 1 and 2", {{9, 0, 0}, {-3, 0, 0}, {3, 0, 0}}, {}, 1},
      {"tie between 0 and 2", {{0, 0, 4}, {7, 0, 0}, {0, 0, -4}}, {}, 0},
      // With y ignored the high waypoint counts as level with the mover.
      {"ignored height", {{0, 0, 3}, {0, 50, 1}}, {false, true, false}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaypointsHolder& h = path(c.points);
    WaypointMover& m = mover(&h);
    m.StartFromNearestWaypoint = true;
    m.ignorePositionAtAxis = c.ignore;
    // Pausing before the first step keeps the mover in place, so the start choice and its target
    // can be read before any arrival changes them.
    m.Pause();
    steps();
    EXPECT_EQ(m.currentWaypoint, c.start);
    Vec3 want = c.points[c.start];
    // An ignored axis takes the mover's own coordinate, here 0. In the last case that makes the
    // distances 3 and 1, so index 1 wins; with height counted it would be about 50 away and lose.
    if (c.ignore.y) want.y = 0;
    expect_near(m.targetPosition, want);
    discard({&m.game_object(), &h.game_object()});
  }
}

TEST_F(WaypointMoverTest, StartTargetKeepsIgnoredCoordinatesOfTheMoverAsItStands) {
  struct Case {
    bool move_on_way;
    Vec3 at, target;
  };
  // Placed first, unfiltered; the target then takes the height the mover has by then.
  const Case cases[] = {{false, {0, 0, 0}, {10, 0, 0}}, {true, {10, 2, 0}, {10, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move_on_way);
    WaypointsHolder& h = path({{10, 2, 0}, {20, 2, 0}});
    WaypointMover& m = mover(&h, {0, 0, 0});
    // Left off, the mover is still at height 0 when the target is filtered, so the waypoint's 2
    // becomes 0. Turned on, it already stands at height 2, and the target keeps that.
    m.MoveOnWayImmediately = c.move_on_way;
    m.ignorePositionAtAxis.y = true;
    m.Pause();
    steps();
    expect_near(m.game_object().position(), c.at);
    expect_near(m.targetPosition, c.target);
    discard({&m.game_object(), &h.game_object()});
  }
}

TEST_F(WaypointMoverTest, PingPongEndWithADelayIsReachedTwiceAndWaitedAtTwice) {
  WaypointsHolder& h = path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  waypoint(h, 3).delay = 2;
  WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Simple, LoopType::PingPong);
  MessageProbe& p = probe(m);
  while (p.arrivals.size() < 4) steps();  // 0, 1, 2, then 3
  // Times are taken from the probe and not from the step count, so the waits below are measured
  // from the arrival itself.
  const double first = p.arrival_times.back();
  const Vec3 at_first = m.game_object().position();
  run_to(first + 1.9);
  // The arrival, the choice of the next target and one move all happen in a single step, and the
  // wait holds from the following one. The position is therefore read after that step.
  expect_near(m.game_object().position(), at_first);  // this step moved, then the wait
  EXPECT_FALSE(m.isMoving());
  EXPECT_TRUE(m.IsOnWaypoint());

  while (p.arrivals.size() < 5) steps();
  EXPECT_EQ(p.arrivals.back(), 3);
  const double second = p.arrival_times.back();
  // Steps are discrete, so the wait cannot end at exactly 2 s. The tolerance accepts 1.99 to 2.03
  // s for a 0.02 s step.
  EXPECT_NEAR(second - first, 2 + kStep / 2, kStep);  // the first step past the wait
  // Only the second arrival turns the mover round: the first leaves the end waypoint as the
  // target, the second sets the direction to -1 and the target to 2.
  EXPECT_EQ(m.currentWaypoint, 2);
  EXPECT_EQ(m.direction, -1);
  const Vec3 after_second = m.game_object().position();
  EXPECT_NEAR(after_second.x, at_first.x - 5 * kStep, 1e-4);  // one step toward waypoint 2
  run_to(second + 1.9);
  expect_near(m.game_object().position(), after_second);  // waiting again
  EXPECT_EQ(p.arrivals.size(), 5u);
  run_to(second + 2.1);
  EXPECT_TRUE(m.isMoving());
  EXPECT_LT(m.game_object().position().x, after_second.x);
}

// A waypoint's newMoverSpeed is written to initialMovementSpeed. It gets into movementSpeed, which
// drives the motion, only when the collision check resets the speed for a clear road; with
// prevention off the mover goes on at 5.
TEST_F(WaypointMoverTest, BaseSpeedReachesTheMotionOnlyThroughCollisionPrevention) {
  struct Case {
    const char* what;
    float prevent;
    float speed_after;
  };
  const Case cases[] = {{"prevention off", 0, 5}, {"prevention on, nothing ahead", 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaypointsHolder& h = path({{0, 0, 0}, {0, 0, 2}, {0, 0, 40}});
    waypoint(h, 1).newMoverSpeed = 10;
    WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Facing);
    m.preventCollisionDistance = c.prevent;
    while (probe(m).arrivals.size() < 2) steps();
    // One step for the new base speed to take effect; the next one is measured. At 0.02 s a step
    // that is 0.1 units at speed 5 and 0.2 at speed 10.
    steps();
    const float z = m.game_object().position().z;
    steps();
    EXPECT_FLOAT_EQ(m.initialMovementSpeed, 10);
    EXPECT_NEAR(m.movementSpeed, c.speed_after, 1e-5);
    EXPECT_NEAR(m.game_object().position().z - z, c.speed_after * kStep, 1e-4);
    discard({&m.game_object(), &h.game_object()});
  }
}

// With smoothing, the speed is scaled by gap / look-ahead, and the mover halts once the gap is
// small: 2 ahead still moves at 1, 0.75 ahead does not move although its speed reads 0.375.
// Without smoothing, an obstacle in range halts it at once and the speed stays at 5.
TEST_F(WaypointMoverTest, ObstacleAheadSlowsOrStopsTheMover) {
  struct Case {
    const char* what;
    bool smooth;
    float gap;          // units from the mover to the obstacle's face
    float first_speed;  // base speed 5 x gap / look-ahead 10 when smooth
    bool moving;
  };
  const Case cases[] = {
      {"smooth, 4 ahead", true, 4, 2, true},
      {"smooth, 2 ahead", true, 2, 1, true},
      {"smooth, under 1 ahead", true, 0.75f, 0.375f, false},
      {"smooth, just over 0.5 ahead", true, 0.55f, 0.275f, false},
      {"hard, 4 ahead", false, 4, 5, false},
      {"smooth, beyond the look-ahead", true, 12, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box is 1 deep and placed by its centre, so half a unit is added to put its near face
    // exactly c.gap from the mover at z = 10.
    td::GameObject& wall = box({0, 0, 10 + c.gap + 0.5f}, {4, 4, 1});
    WaypointsHolder& h = path({{0, 0, 10}, {0, 0, 100}});
    WaypointMover& m = mover(&h, {0, 0, 10}, FollowType::Facing);
    m.preventCollisionDistance = 10;
    m.smoothCollisionPreventing = c.smooth;
    m.movementSpeed = 5;
    steps();
    EXPECT_NEAR(m.movementSpeed, c.first_speed, 1e-4f);
    EXPECT_EQ(m.isMoving(), c.moving);
    // Closing in, the speed keeps to the gap left.
    const Vec3 before = m.game_object().position();
    steps();
    // The speed is set from the gap as it was before the step moved the mover, hence before.z and
    // not the present position. At 3.96 from the face the speed is 1.98.
    const float gap = 10 + c.gap - before.z;
    // The row at 12 stays outside the look-ahead of 10 after two steps, so the scaling rule does
    // not apply to it.
    if (c.smooth && gap < 10) {
      EXPECT_NEAR(m.movementSpeed, 0.5f * gap, 1e-3f);
    }
    EXPECT_EQ(m.isMoving(), c.moving);
    // Exact comparison on purpose: a halted mover must not creep at all, even though its
    // movementSpeed is above zero.
    EXPECT_EQ(m.game_object().position() == before, !c.moving);
    discard({&wall, &m.game_object(), &h.game_object()});
  }
}

// The nose is a child with its own collider, 2 units ahead and so inside the look-ahead of 5. If
// the sweep counted it as an obstacle, the mover would block itself for good.
TEST_F(WaypointMoverTest, TheSweepNeverStopsAMoverOnItsOwnBody) {
  WaypointsHolder& h = path({{0, 0, 0}, {0, 0, 50}});
  WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Facing);
  m.preventCollisionDistance = 5;
  td::GameObject& self = m.game_object();
  // A Rigidbody on the parent makes the child's collider part of the same body, which is what the
  // sweep can tell apart. Kinematic leaves the movement to the mover instead of to forces.
  self.add_component<td::Rigidbody>()->settings.is_kinematic = true;
  td::GameObject* nose = engine.create_object("Nose", &self);
  nose->set_local_position({0, 0, 2});
  nose->add_component<td::BoxCollider>();
  steps(20);
  EXPECT_TRUE(m.isMoving());
  // Twenty steps at speed 5 cover about 2 units, so passing 1 shows that it was not held up on the
  // way.
  EXPECT_GT(self.position().z, 1);
  // The test sets only is_kinematic, so this constraint has to come from the mover.
  EXPECT_TRUE(self.get_component<td::Rigidbody>()->settings.constraints.freeze_rotation_y);
}

TEST_F(WaypointMoverTest, AMovingWaypointIsFollowedAndTurnedTo) {
  WaypointsHolder& h = path({{0, 0, 10}, {0, 0, 20}});
  WaypointMover& m = mover(&h, {0, 0, 0});
  m.dynamicWaypointsUpdate = true;
  m.Suspend(true);  // the update runs while suspended, so only it turns the mover
  steps();
  td::GameObject& self = m.game_object();
  // Moves the waypoint from straight ahead to the side, so following it shows in both the target
  // and the heading: forward goes from +z to +x.
  waypoint(h, 0).game_object().set_position({10, 0, 0});
  steps();
  expect_near(m.targetPosition, {10, 0, 0});
  expect_near(self.forward(), {1, 0, 0});
  // A waypoint that stands still leaves the mover's turn alone...
  self.set_rotation(td::Quat::identity());
  // The identity rotation faces +z, away from the waypoint at +x, so it survives this step only if
  // no turn is made.
  steps();
  expect_near(self.forward(), {0, 0, 1});
  // ...unless an ignored axis keeps the filtered target off the waypoint: then every step turns.
  m.ignorePositionAtAxis.y = true;
  // The raised waypoint is at (10, 3, 0) but the filtered target at (10, 0, 0). The two never
  // agree, so each step takes the waypoint as moved.
  waypoint(h, 0).game_object().set_position({10, 3, 0});
  steps();
  self.set_rotation(td::Quat::identity());
  steps();
  // Facing the filtered target gives 1, facing the raised waypoint 10 / sqrt(109) = 0.958. The
  // bound takes either and rejects the unturned 0.
  EXPECT_GT(self.forward().x, 0.9f);
  expect_near(m.targetPosition, {10, 0, 0});
}

// Both calls step the target back from 2 to 1 at once. They differ in the stored direction:
// SetDirection leaves it at 1, so after waypoint 1 the mover heads for 2 again, while
// ReverseDirection makes it -1 and the mover goes on to 0.
TEST_F(WaypointMoverTest, SetDirectionAimsOnceReverseDirectionTurnsForGood) {
  struct Case {
    const char* what;
    bool reverse;
    int direction_after;
    int heads_for_after;  // once the stepped-back waypoint is reached
  };
  const Case cases[] = {{"SetDirection(-1)", false, 1, 2}, {"ReverseDirection", true, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}});
    WaypointMover& m = mover(&h, {0, 0, 0});
    while (probe(m).arrivals.size() < 2) steps();  // 0 and 1; heading for 2
    // Takes the mover some way past waypoint 1, so that going back to it is a real trip and ends
    // in a new arrival.
    steps(5);
    ASSERT_EQ(m.currentWaypoint, 2);
    if (c.reverse)
      m.ReverseDirection();
    else
      m.SetDirection(-1);
    EXPECT_EQ(m.currentWaypoint, 1);
    // The waypoint given up becomes the previous one, although it was never reached.
    EXPECT_EQ(m.previousWaypoint, 2);
    EXPECT_EQ(m.direction, c.direction_after);
    expect_near(m.targetPosition, {4, 0, 0});
    while (probe(m).arrivals.size() < 3) steps();
    EXPECT_EQ(probe(m).arrivals.back(), 1);
    EXPECT_EQ(m.currentWaypoint, c.heads_for_after);
    discard({&m.game_object(), &h.game_object()});
  }
}

TEST_F(WaypointMoverTest, DirectionChangesWrapAtBothEnds) {
  WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
  WaypointMover& m = mover(&h);
  // While paused, only the direct calls below change the index, so each wrap can be checked
  // without arrivals interfering.
  m.Pause();
  steps();
  m.SetDirection(-1);  // from 0 down: the last index
  EXPECT_EQ(m.currentWaypoint, 2);
  // An index past the end becomes 0 and is not taken modulo the length: 2 + 5 = 7 gives 0, not 7 %
  // 3 = 1.
  m.SetDirection(5);  // past the last: 0
  EXPECT_EQ(m.currentWaypoint, 0);
  m.ReturnToPreviousWaypoint();  // previous is 2 from the last change
  EXPECT_EQ(m.currentWaypoint, 2);
  // Unlike a direction change, the return also puts the mover on the waypoint at once, even while
  // it is paused.
  expect_near(m.game_object().position(), {8, 0, 0});
  expect_near(m.targetPosition, {8, 0, 0});
}

TEST_F(WaypointMoverTest, AMissingWaypointIsWarnedAboutAtEachArrivalUntilCleaned) {
  WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}, "Street");
  WaypointMover& m = mover(&h);
  td::GameObject& third = waypoint(h, 2).game_object();
  while (probe(m).arrivals.empty()) steps();  // heading for 1
  // Destroying the object leaves its entry in the holder's list, so the indices do not shift until
  // Clean() runs.
  engine.destroy(&third);
  steps();
  const std::string warning = "Waypoint is missed in Street";
  while (probe(m).arrivals.size() < 2) steps();
  // The next index, 2, has no waypoint, so the mover falls back to 1. It stands on that target,
  // which makes each later step another arrival and another warning.
  EXPECT_EQ(m.currentWaypoint, 1);  // back to the one reached, still the target
  steps(15);
  const auto w = warnings();
  EXPECT_GE(w.size(), 10u);  // the mover stays on waypoint 1 and reaches it every step
  for (const std::string& s : w) EXPECT_EQ(s, warning);
  EXPECT_EQ(m.game_object().position(), (Vec3{4, 0, 0}));

  // Clean() removes the dead entry, so the waypoint at x = 12 moves from index 3 to 2. The waiting
  // mover then finds it as its next one without being restarted.
  h.Clean();
  ASSERT_EQ(h.waypoints.size(), 3u);
  const size_t warned = warnings().size();
  steps();
  EXPECT_EQ(m.currentWaypoint, 2);
  expect_near(m.targetPosition, {12, 0, 0});
  steps(200);
  // Compares with the count taken after Clean(), since the earlier warnings stay in the trace.
  EXPECT_EQ(warnings().size(), warned);
}

// At the end of a cycled path the next waypoint is the first: gone, the mover stays on the last
// one and warns at each arrival, as anywhere else on the path.
TEST_F(WaypointMoverTest, AMissingFirstWaypointHoldsACycledMoverOnItsLast) {
  WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, "Ring");
  WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Simple, LoopType::Cycled);
  while (probe(m).arrivals.size() < 2) steps();
  // By now the mover has left waypoint 0 and 1 and is heading for 2, so the loss matters only when
  // the cycle wraps from 2 to 0.
  engine.destroy(&waypoint(h, 0).game_object());
  while (probe(m).arrivals.size() < 3) steps();
  EXPECT_EQ(m.currentWaypoint, 2);
  steps(20);
  EXPECT_EQ(m.game_object().position(), (Vec3{8, 0, 0}));
  const auto w = warnings();
  // A lower bound, so the test does not depend on the exact step in which the first warning
  // appears.
  EXPECT_GE(w.size(), 15u);
  for (const std::string& s : w) EXPECT_EQ(s, "Waypoint is missed in Ring");
}

TEST_F(WaypointMoverTest, WithoutAPathTheMoverWarnsOnceAndStaysIdle) {
  WaypointMover& m = mover(nullptr, {1, 2, 3}, FollowType::Simple, LoopType::Cycled, "Bus_7");
  steps(10);
  // Comparing the whole list checks the count as well as the text: ten steps without a path must
  // give one warning, not ten.
  EXPECT_EQ(warnings(), std::vector<std::string>{"No WaypointsHolder attached to Bus_7"});
  EXPECT_EQ(m.game_object().position(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(m.isMoving());
}

// A holder with no waypoints is different from no holder: there is no index to start from, so the
// mover must stay idle without logging an error.
TEST_F(WaypointMoverTest, EmptyPathDoesNothing) {
  WaypointsHolder& h = path({});
  WaypointMover& m = mover(&h, {1, 0, 0});
  steps(10);
  EXPECT_FALSE(m.isMoving());
  EXPECT_EQ(m.game_object().position(), (Vec3{1, 0, 0}));
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

// The exit is reported a step after the arrival, and only if the mover is still close to the
// waypoint it is leaving. At speed 5 it has moved about 0.1 units by then, whereas a teleport has
// jumped 4. The last waypoint ends the path, so it has no exit.
TEST_F(WaypointMoverTest, ExitMessageGoesOutOnlyWhileStillNearTheWaypointLeft) {
  struct Case {
    FollowType type;
    std::vector<int> exits;
  };
  // Teleport is already on the next waypoint when it could first say it left.
  const Case cases[] = {{FollowType::Simple, {0, 1}}, {FollowType::Teleport, {}}};
  for (const Case& c : cases) {
    WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    WaypointMover& m = mover(&h, {0, 0, 0}, c.type, LoopType::SeveralTimes);
    steps(300);
    EXPECT_EQ(probe(m).exits, c.exits);
    discard({&m.game_object(), &h.game_object()});
  }
}

TEST_F(WaypointMoverTest, WhileWaitingTheExitMessageWaitsToo) {
  WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}});
  waypoint(h, 0).delay = 1;
  WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Simple, LoopType::Once);
  steps();
  EXPECT_TRUE(probe(m).exits.empty());
  // The 1 s delay counts from the arrival in the first step, not from time 0, so at 1.0 the wait
  // is still on; by 1.1 it is over.
  run_to(1.0);
  EXPECT_TRUE(probe(m).exits.empty());
  run_to(1.1);
  EXPECT_EQ(probe(m).exits, std::vector<int>{0});
}

TEST_F(WaypointMoverTest, RollBlendsTheWaypointAnglesByProgress) {
  WaypointsHolder& h = path({{0, 0, 0}, {10, 0, 0}});
  waypoint(h, 0).angle = 10;
  waypoint(h, 1).angle = 50;
  WaypointMover& m = mover(&h, {0, 0, 0}, FollowType::Simple, LoopType::Once);
  m.movementSpeed = 10;
  // The first step both arrives and moves, so all 25 count: 25 * 0.2 = 5 of the 10 units. Half
  // way, the roll is 10 + 0.5 * (50 - 10) = 30 degrees.
  steps(25);  // reach waypoint 0 and move 0.2 a step: 5 units on
  EXPECT_NEAR(m.game_object().position().x, 5, 1e-4);
  EXPECT_NEAR(m.game_object().local_rotation().euler_degrees().z, 30, 0.01);
}

TEST_F(WaypointMoverTest, PausedTimeHoldsMoversAndTheirWaits) {
  WaypointsHolder& h = path({{0, 0, 0}, {4, 0, 0}});
  waypoint(h, 0).delay = 1;
  WaypointMover& m = mover(&h);
  steps();  // reaches waypoint 0 and still takes its step
  const Vec3 waiting_at = m.game_object().position();
  engine.set_time_scale(0);
  // These frames add up to far more than the 1 s delay. If they counted toward the wait, the mover
  // would have left before the check at 0.9.
  for (int i = 0; i < 200; ++i) engine.frame(kStep);
  engine.set_time_scale(1);
  run_to(0.9);
  EXPECT_EQ(m.game_object().position(), waiting_at);
  run_to(1.2);
  EXPECT_GT(m.game_object().position().x, 0);
}

TEST_F(WaypointMoverTest, HolderCollectsActiveDescendantsInHierarchyOrder) {
  td::GameObject* root = engine.create_object("Route");
  // The holder collects when its object becomes active. The root stays inactive until all children
  // and the holder exist; otherwise the list would be gathered too early.
  root->set_active(false);
  auto add = [&](const char* name, td::GameObject* parent) {
    td::GameObject* o = engine.create_object(name, parent);
    o->add_component<Waypoint>();
    return o;
  };
  td::GameObject* a = add("A", root);
  add("A1", a);
  // An inactive child is left out of the list, while A1 shows that the search goes below direct
  // children and lists them right after their parent.
  add("B", root)->set_active(false);
  add("C", root);
  auto* h = root->add_component<WaypointsHolder>();
  root->set_active(true);
  std::vector<std::string> names;
  for (auto& w : h->waypoints) names.push_back(w->game_object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "C"}));

  // A waypoint created later is appended to the existing list and parented to the holder, with no
  // new collection.
  h->CreateWaypoint({3, 4, 5}, "Extra");
  ASSERT_EQ(h->waypoints.size(), 4u);
  EXPECT_EQ(h->waypoints.back()->game_object().name(), "Extra");
  EXPECT_EQ(h->waypoints.back()->game_object().parent(), root);
  EXPECT_EQ(h->waypoints.back()->position(), (Vec3{3, 4, 5}));
  EXPECT_FLOAT_EQ(h->waypoints.back()->radius, 0.25f);
}

}  // namespace
}  // namespace traffic_test
