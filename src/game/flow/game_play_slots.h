#pragma once
// What each position of the level controller's scene lists means. The lists are filled in the
// scene; the code names a position only through these.
namespace game::slot {

// other_Dat: level objects switched by the code. Positions not named here are not used.
namespace dat {
inline constexpr int kLevel0Objects = 0;   // shown when level 0's opening ends or is skipped
inline constexpr int kL4PickSpot = 2;      // where the car goes after the "L4_Pick" pick-up
inline constexpr int kAfterOpening = 3;    // shown when level 3's or 4's opening ends or is skipped
inline constexpr int kL4FinishSpot = 4;    // where the car goes at level 4's finish
inline constexpr int kPlayTime = 5;        // on screen while the level is played
inline constexpr int kLevel3SetUp = 6;     // shown by level 3's set-up
inline constexpr int kLevel5SetUp = 7;     // shown by level 5's set-up
inline constexpr int kLevel0ObjectsB = 8;  // shown with kLevel0Objects
inline constexpr int kLevel1SetUp = 9;     // shown by level 1's set-up
inline constexpr int kRuleFollowed = 10;   // shown when a traffic rule is followed
inline constexpr int kHiddenForAdvert = 11;  // hidden when the rewarded advert after a skip starts
inline constexpr int kLevel3Opening = 12;    // hidden when level 3's opening ends or is skipped
inline constexpr int kLevel3Start = 13;      // hidden by level 3's set-up and its opening
inline constexpr int kLevel3SetUpHidden = 14;  // hidden by level 3's set-up
inline constexpr int kLevel7Objects =
    16;  // shown when level 7's opening ends; hidden after "L8_Pick"
inline constexpr int kAfterL8Pick = 17;  // shown after the "L8_Pick" pick-up
inline constexpr int kMinimumCount = 18;
}  // namespace dat

// Panels.
namespace panel {
inline constexpr int kFailed = 0;
inline constexpr int kComplete = 1;
inline constexpr int kLoading = 2;  // up while an advert sequence or a scene change is pending
inline constexpr int kPause = 3;
inline constexpr int kPickUp = 4;  // up during the start of level 6's pick-up
}  // namespace panel

// CutScene.
namespace cut {
inline constexpr int kLevel0 = 0;
inline constexpr int kLevel3Skipped = 1;  // what level 3's skip ends
inline constexpr int kLevels3And4 = 2;    // what level 3's and 4's openings end, and level 4's skip
inline constexpr int kLevel5 = 4;
inline constexpr int kLevel2 = 5;
inline constexpr int kLevel7 = 7;
}  // namespace cut

// BTN_SKIP: each button is bound to its handler in the scene.
namespace skip {
inline constexpr int kLevel0 = 0;  // SKip_0
inline constexpr int kLevel2 = 1;  // SKip_1
inline constexpr int kLevel3 = 2;  // SKip_2
inline constexpr int kLevel5 = 3;  // SKip_3
inline constexpr int kLevel4 = 4;  // SKip_L4
}  // namespace skip

// L7: level 6's pick-up and drop-off.
namespace l7 {
inline constexpr int kAfterPickUpSpot = 0;
inline constexpr int kFinishSpot = 1;
inline constexpr int kPickUpObjectA = 2;
inline constexpr int kPickUpObjectB = 3;
inline constexpr int kShownAfterPickUp = 4;
}  // namespace l7

// Pos_others: level 7's placement points.
namespace pos_others {
inline constexpr int kAfterL8Pick = 0;
inline constexpr int kLevel7Finish = 1;
}  // namespace pos_others

// Children of a vehicle: the doors, hidden while some cut-scenes run.
inline constexpr int kVehicleDoors = 2;

}  // namespace game::slot
