/*
 * Checks 2D overlap and cast queries against a small level rebuilt for each test, then stored
 * colliders, layer names and the splitting of outlines into convex pieces. Overlaps list the
 * topmost collider first, while casts along a direction list the nearest first. The colliders, the
 * scene, the frame counter and the sorting order provider are shared static state, so the fixture
 * resets the scene and provider, and tests that change the frame counter restore it. When a change
 * becomes visible to a query is part of what is tested: some changes count at once, others from
 * the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonGeometry.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

// Layer numbers, not masks. The LayerMask test further down ties them to their names.
constexpr int kPassPoint = 6, kPassBox = 7, kMoveItem = 8;
// One bit per layer: (1 << 7) | (1 << 6) = 192.
const int kTargets = LayerMask::GetMask({"PassBox", "PassPoint"});

// Keeps the order of the query's result, as the order is what most tests compare.
std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (const Collider2D* c : found) names.push_back(c->gameObject()->name);
  return names;
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> names;
  for (const RaycastHit2D& h : hits) names.push_back(h.collider->gameObject()->name);
  return names;
}

// A small level in world units, roots in this order (later = drawn on top):
//   Area      box 4x4 at the origin, PassBox
//   PointA    circle r 0.5 at (1, 0), PassPoint
//   PointB    circle r 0.5 at (1.6, 0), PassPoint, overlapping PointA
//   Item      box 1x1 at (-1, 0), MoveItem
//   Off       disabled circle at (-1.5, 1.5), PassPoint
//   Folder    inactive, with child Hidden: circle at (1.5, -1.5), PassPoint
//   Rail      edge (-1, 3)..(1, 3), edge radius 0.1, PassBox
//   Ell       L-shaped polygon at x 5..7, y 0..3 (notch above (6, 1)), PassBox
class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears first, because a root left by another test would change both the hits and the sibling
    // order.
    Scene::Active().Clear();
    Log::StartCapture();
    Box("Area", {0, 0}, {4, 4}, kPassBox);
    Circle("PointA", {1, 0}, 0.5f, kPassPoint);
    Circle("PointB", {1.6f, 0}, 0.5f, kPassPoint);
    Box("Item", {-1, 0}, {1, 1}, kMoveItem);
    Circle("Off", {-1.5f, 1.5f}, 0.5f, kPassPoint)->SetEnabled(false);
    GameObject* folder = GameObject::Create("Folder");
    // Built while the folder is still active and switched off with it afterwards, so the collider
    // itself stays enabled and is hidden by its parent alone.
    Circle("Hidden", {1.5f, -1.5f}, 0.5f, kPassPoint, folder->transform());
    folder->SetActive(false);
    auto* rail = Make("Rail", {0, 0}, kPassBox)->AddComponent<EdgeCollider2D>();
    rail->points = {{-1, 3}, {1, 3}};
    rail->edgeRadius = 0.1f;
    auto* ell = Make("Ell", {0, 0}, kPassBox)->AddComponent<PolygonCollider2D>();
    // Corners run counter-clockwise: a foot from x 5 to 7 up to y 1, and an upright from x 5 to 6
    // up to y 3.
    ell->points = {{5, 0}, {7, 0}, {7, 1}, {6, 1}, {6, 3}, {5, 3}};
  }
  void TearDown() override {
    // The provider outlives the scene, so one left in place would reorder the results of later
    // tests.
    Physics2D::SetSortingOrderProvider(nullptr);
    Log::StopCapture();
    Scene::Active().Clear();
  }

  GameObject* Make(const std::string& name, Vector2 at, int layer, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = layer;
    // Sets the world position, so a test can give world coordinates even for an object with a
    // parent.
    g->transform()->SetPosition(at);
    return g;
  }
  CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius, int layer,
                           Transform* parent = nullptr) {
    auto* c = Make(name, at, layer, parent)->AddComponent<CircleCollider2D>();
    // Written after the collider was added. Within the frame of its creation such a write still
    // counts for the next query.
    c->radius = radius;
    return c;
  }
  BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, int layer) {
    auto* b = Make(name, at, layer)->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  GameObject* Find(const std::string& path) { return Scene::Active().Find(path); }
};

TEST_F(Physics2DTest, OverlapQueriesFindTheRightCollidersTopmostFirst) {
  const int kAll = kAllLayers;
  const int kPoints = LayerMask::GetMask({"PassPoint"});
  const int kItems = LayerMask::GetMask({"MoveItem"});
  struct Case {
    const char* what;
    Vector2 at;
    bool circle;  // else a point test
    float radius;
    int mask;
    std::vector<std::string> expected;
  };
  // (1.3, 0) is 0.3 from both point centres, so it lies inside both circles. For circle tests the
  // reach counts: 0.25 + 0.2 = 0.45 stops short of PointA's left edge at 0.5, while 0.4 + 0.2 =
  // 0.6 crosses it. On the rail, 3.25 - 0.2 = 3.05 is within the band that ends at 3.1. At (6.5,
  // 1.1) the centre is in the notch, but the foot's top at y 1 is only 0.1 away.
  const Case cases[] = {
      {"inside the area only", {0, 0}, false, 0, kTargets, {"Area"}},
      {"two points over the area, later sibling first",
       {1.3f, 0},
       false,
       0,
       kTargets,
       {"PointB", "PointA", "Area"}},
      {"mask keeps only pass points", {1.3f, 0}, false, 0, kPoints, {"PointB", "PointA"}},
      {"item not on the target mask", {-1, 0}, false, 0, kTargets, {"Area"}},
      {"item on its own mask", {-1, 0}, false, 0, kItems, {"Item"}},
      {"disabled collider is never found", {-1.5f, 1.5f}, false, 0, kAll, {"Area"}},
      {"collider under an inactive parent is never found", {1.5f, -1.5f}, false, 0, kAll, {"Area"}},
      {"empty ground", {10, 10}, false, 0, kAll, {}},
      {"edge found within its radius", {0, 3.05f}, false, 0, kAll, {"Rail"}},
      {"edge not found beyond its radius", {0, 3.2f}, false, 0, kAll, {}},
      {"concave polygon: inside the foot", {6.5f, 0.5f}, false, 0, kAll, {"Ell"}},
      {"concave polygon: inside the upright", {5.5f, 2.5f}, false, 0, kAll, {"Ell"}},
      {"concave polygon: in the notch", {6.5f, 2}, false, 0, kAll, {}},
      {"circle covering two points finds both", {1.3f, 0}, true, 0.2f, kPoints, {"PointB", "PointA"}},
      {"circle just short of a point", {0.25f, 0}, true, 0.2f, kPoints, {}},
      {"circle overlapping one point", {0.4f, 0}, true, 0.2f, kPoints, {"PointA"}},
      {"circle touching the edge band", {0, 3.25f}, true, 0.2f, kAll, {"Rail"}},
      {"circle reaching into the notch corner", {6.5f, 1.1f}, true, 0.2f, kAll, {"Ell"}},
      {"negative radius is a point test", {1.3f, 0}, true, -1, kPoints, {"PointB", "PointA"}},
  };
  for (const Case& c : cases) {
    const auto found = c.circle ? Physics2D::OverlapCircleAll(c.at, c.radius, c.mask)
                                : Physics2D::OverlapPointAll(c.at, c.mask);
    // Compares lists with their order, so a right set in the wrong order fails.
    EXPECT_EQ(Names(found), c.expected) << c.what;
  }
  // None of these cases is bad data, the negative radius included.
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

TEST_F(Physics2DTest, ZeroDirectionCastsAreInPlaceTests) {
  // A zero direction can't be normalised, so the cast tests its starting point instead. The hit is
  // the topmost collider there, with the start as its point, and the length of 10 has no effect.
  const RaycastHit2D hit = Physics2D::Raycast({1.3f, 0}, {0, 0}, 10, kTargets);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "PointB");
  EXPECT_EQ(hit.point, Vector2(1.3f, 0));
  EXPECT_FALSE(Physics2D::Raycast({10, 10}, {0, 0}, 10, kTargets));

  // In place there is no nearest, so the order is the topmost-first one of the overlap queries.
  const auto hits = Physics2D::CircleCastAll({1.3f, 0}, 0.2f, {0, 0}, 10, kTargets);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"PointB", "PointA", "Area"}));
}

TEST_F(Physics2DTest, CastsAlongADirectionComeNearestFirst) {
  const int kPoints = LayerMask::GetMask({"PassPoint"});
  // The direction has length 2 and must be normalised: PointA's left edge is at 1 - 0.5 = 0.5, so
  // the distance from -5 is 5.5 and not 2.75. The normal points back towards the start.
  const auto rays = Physics2D::RaycastAll({-5, 0}, {2, 0}, 20, kPoints);
  ASSERT_EQ(Names(rays), (std::vector<std::string>{"PointA", "PointB"}));
  EXPECT_NEAR(rays[0].point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(rays[0].distance, 5.5f, 1e-4f);
  EXPECT_NEAR(rays[0].normal.x, -1, 1e-4f);

  // Starting inside a collider hits it at once.
  const auto fromInside = Physics2D::RaycastAll({1, 0}, {1, 0}, 5, kPoints);
  ASSERT_EQ(Names(fromInside), (std::vector<std::string>{"PointA", "PointB"}));
  // The start is PointA's centre, which gives distance 0. PointB's left edge is at 1.6 - 0.5 =
  // 1.1, so it follows at 0.1.
  EXPECT_EQ(fromInside[0].distance, 0);
  EXPECT_NEAR(fromInside[1].distance, 0.1f, 1e-4f);

  // Too short to reach.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 5, kPoints));

  // The moving circle touches when its centre is 0.2 before the edge at 0.5, at x 0.3, which is
  // 5.3 from the start. The wider tolerance allows for a sweep that stops close to the contact and
  // not exactly on it.
  const RaycastHit2D swept = Physics2D::CircleCast({-5, 0}, 0.2f, {1, 0}, 20, kPoints);
  ASSERT_TRUE(swept);
  EXPECT_EQ(swept.collider->gameObject()->name, "PointA");
  EXPECT_NEAR(swept.distance, 5.3f, 0.02f);
}

TEST_F(Physics2DTest, CollidersFollowTheirTransformsBetweenQueries) {
  GameObject* pointA = Find("PointA");
  pointA->transform()->SetPosition({10, 10});
  // Called without a mask, so the layer doesn't restrict the result.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({10, 10})), std::vector<std::string>{"PointA"});
  // PointB begins at x 1.1 and doesn't reach (1, 0), which leaves the area alone once PointA has
  // gone.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1, 0})), std::vector<std::string>{"Area"});

  // A child follows its parent's move, turn and scale.
  GameObject* holder = GameObject::Create("Holder");
  auto* bar = Box("Bar", {0, 0}, {4, 0.5f}, kPassBox);
  // Keeps the local pose, so the bar stays centred on the holder and takes over each change made
  // to it.
  bar->transform()->SetParent(holder->transform(), false);
  holder->transform()->SetPosition({20, 0});
  holder->transform()->SetRotation(90);
  // Turned by 90, the 4 by 0.5 bar is 0.5 wide around x 20 and runs from y -2 to 2. Before the
  // turn the second point would have been inside and the first outside.
  EXPECT_TRUE(Physics2D::OverlapPoint({20, 1.5f}));
  EXPECT_FALSE(Physics2D::OverlapPoint({21.5f, 0}));
  holder->transform()->SetLocalScale({2, 1, 1});  // the bar's long side now runs 8 units along y
  EXPECT_TRUE(Physics2D::OverlapPoint({20, 3.5f}));
  EXPECT_TRUE(bar->OverlapPoint({20, -3.5f}));
  // The bounds are in world units, given as the lowest corner and the size: 20 - 0.25 = 19.75 and
  // -8 / 2 = -4.
  const Rect box = bar->bounds();
  EXPECT_NEAR(box.x, 19.75f, 1e-4f);
  EXPECT_NEAR(box.y, -4, 1e-4f);
  EXPECT_NEAR(box.height, 8, 1e-4f);
  holder->SetActive(false);
  EXPECT_FALSE(bar->OverlapPoint({20, 0}));
  // A collider on an inactive object reports empty bounds as well as no overlap, so callers don't
  // have to check for it first.
  EXPECT_EQ(bar->bounds().width, 0);

  // Canvas-style scale: 128 local units make one world unit.
  GameObject* ui = GameObject::Create("Button");
  ui->transform()->SetPosition({30, 0});
  ui->transform()->SetLocalScale({1.f / 128, 1.f / 128, 1});
  // 64 / 128 gives a world radius of 0.5, so the right edge is at 30.5, between the two points
  // tested.
  ui->AddComponent<CircleCollider2D>()->radius = 64;
  EXPECT_TRUE(Physics2D::OverlapPoint({30.45f, 0}));
  EXPECT_FALSE(Physics2D::OverlapPoint({30.55f, 0}));

  // Shape fields are picked up too.
  ui->GetComponent<CircleCollider2D>()->offset = {128, 0};
  // The offset is scaled as well: 128 local units move the centre to x 31 and the right edge to
  // 31.5.
  EXPECT_TRUE(Physics2D::OverlapPoint({31.45f, 0}));
}

// Queries re-pose the colliders once a frame and after any move made
// through the engine, not on every query: a moved parent is still seen at
// once, and a shape field written straight into an older collider is seen
// from the next frame on.
TEST_F(Physics2DTest, LaterFramesSeeMovesAtOnceAndDirectShapeEditsNextFrame) {
  // Saved because the counter is shared with other tests and the fixture leaves it alone.
  const int64_t frame = Time::frameCount;
  ++Time::frameCount;  // the fixture's colliders are now from an earlier frame
  auto* pointA = Find("PointA")->GetComponent<CircleCollider2D>();
  const int kPoints = LayerMask::GetMask({"PassPoint"});
  // This first query of the new frame poses the colliders, so the edits below come after the
  // frame's regular refresh.
  EXPECT_TRUE(Physics2D::OverlapPoint({1, 0}, kPoints));
  Find("PointA")->transform()->SetPosition({10, 0});
  // Moving through the transform marks the poses as out of date, so the same frame already finds
  // the new place.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({10, 0}, kPoints)), std::vector<std::string>{"PointA"});

  // The circle would reach x 12, but a plain field write notifies nobody, so queries keep the old
  // reach of 10.5 until the next frame.
  pointA->radius = 2;
  EXPECT_FALSE(Physics2D::OverlapPoint({11.5f, 0}, kPoints));
  ++Time::frameCount;
  EXPECT_TRUE(Physics2D::OverlapPoint({11.5f, 0}, kPoints));

  pointA->radius = 0.5f;
  // Forces the refresh by hand, for code that edits a shape and must query it in the same frame.
  Physics2D::SyncTransforms();
  EXPECT_FALSE(Physics2D::OverlapPoint({11.5f, 0}, kPoints));
  Time::frameCount = frame;
}

TEST_F(Physics2DTest, EnablingActivatingLayersAndDestroyingTakeEffectAtOnce) {
  auto* pointA = Find("PointA")->GetComponent<CircleCollider2D>();
  const int kPoints = LayerMask::GetMask({"PassPoint"});
  pointA->SetEnabled(false);
  // (1, 0) is outside PointB, so an empty list shows that PointA alone is missing.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1, 0}, kPoints)), std::vector<std::string>{});
  pointA->SetEnabled(true);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1, 0}, kPoints)), std::vector<std::string>{"PointA"});

  // The child was never switched off itself, so activating the parent is enough.
  Find("Folder")->SetActive(true);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.5f, -1.5f}, kPoints)), std::vector<std::string>{"Hidden"});

  // Written straight into a field, yet seen in the same frame, unlike the shape fields: the layer
  // is compared at query time.
  pointA->gameObject()->layer = kMoveItem;
  EXPECT_FALSE(Physics2D::OverlapPoint({1, 0}, kPoints));
  EXPECT_TRUE(Physics2D::OverlapPoint({1, 0}, LayerMask::GetMask({"MoveItem"})));

  // The object is still in the scene until RunDestroys, but queries must already leave it out, so
  // that game code can't hit something on its way out.
  Destroy(pointA->gameObject());
  EXPECT_FALSE(Physics2D::OverlapPoint({1, 0}, LayerMask::GetMask({"MoveItem"})));
  // Carries out the pending removal; the query after it must work on a list without the dead
  // collider.
  Scene::Active().RunDestroys();
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.3f, 0}, kPoints)), std::vector<std::string>{"PointB"});
}

TEST_F(Physics2DTest, SortingOrderComesBeforeHierarchyAndChildrenLieAboveParents) {
  // Gives PointA order 1 and the others 0. A higher order wins before the hierarchy is looked at,
  // so PointA rises above the later sibling PointB.
  Physics2D::SetSortingOrderProvider([](const GameObject& g) { return g.name == "PointA" ? 1 : 0; });
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.3f, 0})),
            (std::vector<std::string>{"PointA", "PointB", "Area"}));
  Physics2D::SetSortingOrderProvider(nullptr);

  // A child of the first root still lies above that root, but below later roots.
  Circle("AreaChild", {1.3f, 0}, 0.1f, kPassPoint, Find("Area")->transform());
  // Drawing order goes down the tree before moving to the next root: Area, AreaChild, PointA,
  // PointB. The result is that list reversed, so the child made last still lies below both points.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.3f, 0})),
            (std::vector<std::string>{"PointB", "PointA", "AreaChild", "Area"}));
  // Moving a sibling changes the order.
  Find("PointB")->transform()->SetAsFirstSibling();
  // PointB is now the first root and so drops from the top to the bottom.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.3f, 0})),
            (std::vector<std::string>{"PointA", "AreaChild", "Area", "PointB"}));
}

TEST_F(Physics2DTest, BadDataIsReportedAndFindsNothing) {
  auto* flat = Make("Flat", {40, 0}, kPassBox)->AddComponent<PolygonCollider2D>();
  // Three corners on one line enclose no area. The query point (41, 0) lies on that line and must
  // still not be found.
  flat->points = {{0, 0}, {1, 0}, {2, 0}};
  EXPECT_FALSE(Physics2D::OverlapPoint({41, 0}));
  // The error carries the object's name, so the faulty one can be found in a level.
  EXPECT_EQ(Log::CapturedErrors("Flat"), 1);
  EXPECT_FALSE(Physics2D::OverlapPoint({41, 0}));  // reported once, not on every query
  EXPECT_EQ(Log::CapturedErrors("Flat"), 1);

  // A NaN compares false with everything, so it is refused before any geometry is tried. A bad
  // position and a bad direction log one error each.
  EXPECT_TRUE(Physics2D::OverlapPointAll({NAN, 0}).empty());
  EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {NAN, 1}).empty());
  EXPECT_EQ(Log::CapturedErrors("not a number"), 2);

  // A mask has 32 bits, so layer 40 has no bit of its own. The object is left out of the result
  // and reported.
  Find("Item")->layer = 40;
  EXPECT_FALSE(Physics2D::OverlapPoint({-1, 0}, LayerMask::GetMask({"MoveItem"})));
  EXPECT_EQ(Log::CapturedErrors("outside 0..31"), 1);

  // An unknown name adds an error but no bit, and the names around it still count.
  EXPECT_EQ(LayerMask::GetMask({"PassBox", "Nowhere"}), 1 << kPassBox);
  EXPECT_EQ(Log::CapturedErrors("Nowhere"), 1);
}

// Level screens carry their colliders as stored components.
TEST_F(Physics2DTest, StoredCollidersLoadWithTheirFields) {
  // Removes the fixture's level, so the hits below come from the stored one alone.
  Scene::Active().Clear();
  // The root stands at x 50, and positions, offsets and points below it are local to their object.
  const char* level = R"({"version": 1, "name": "Level", "transform": {"position": [50, 0, 0]}, "children": [
    {"name": "Area", "layer": 7, "components": [{"type": "BoxCollider2D", "size": [2, 2], "offset": [1, 0]}]},
    {"name": "Pass", "layer": 6, "components": [{"type": "CircleCollider2D", "radius": 0.25, "enabled": false}]},
    {"name": "Path", "layer": 7, "transform": {"position": [0, 5, 0]},
     "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [2, 2], [1, 1], [0, 2]]}]},
    {"name": "Rail", "layer": 7, "components": [{"type": "EdgeCollider2D", "points": [[0, -3], [2, -3]], "edgeRadius": 0.2}]}]})";
  GameObject* root = Resources::BuildFromText(level, "level.json", nullptr);
  ASSERT_NE(root, nullptr);
  // The offset of 1 puts the 2 by 2 box at x 50 to 52. Without it the box would end at 51 and miss
  // 51.9.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({51.9f, 0})), std::vector<std::string>{"Area"});
  // Pass would cover this point, but its stored enabled value is false.
  EXPECT_FALSE(Physics2D::OverlapPoint({50, 0}, LayerMask::GetMask({"PassPoint"})));
  // In the outline's own units this is (1, 0.5), under the inner corner at (1, 1). The point of
  // the next check is (1, 1.5), above that corner and so outside.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({51, 5.5f})), std::vector<std::string>{"Path"});
  EXPECT_FALSE(Physics2D::OverlapPoint({51, 6.5f}));  // in the notch of the outline
  // The rail at y -3 has a band of 0.2 and reaches up to -2.8. A lost edgeRadius would miss this
  // point.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({51, -2.85f})), std::vector<std::string>{"Rail"});
  root->Find("Pass")->GetComponent<CircleCollider2D>()->SetEnabled(true);
  // Pass comes after Area among the children and so lies on top. 50.2 is within its radius of
  // 0.25.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({50.2f, 0})), (std::vector<std::string>{"Pass", "Area"}));
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

TEST(LayerMask, NamesMatchTheNumbersTheToolsCompare) {
  EXPECT_EQ(LayerMask::NameToLayer("PassPoint"), 6);
  EXPECT_EQ(LayerMask::NameToLayer("PassBox"), 7);
  EXPECT_EQ(LayerMask::NameToLayer("MoveItem"), 8);
  // Names are case-sensitive, and an unknown one gives -1, which must not be used as a shift
  // count.
  EXPECT_EQ(LayerMask::NameToLayer("passbox"), -1);
  EXPECT_EQ(LayerMask::GetMask({"PassBox", "PassPoint"}), (1 << 6) | (1 << 7));
}

// Each outline must come back as convex pieces of at most eight corners
// whose areas add up to the outline's.
TEST(PolygonGeometry, SplitsOutlinesIntoConvexPiecesCoveringThem) {
  // Twelve corners 30 degrees apart on a unit circle. The shape is convex already but has more
  // corners than a piece may have, so it must be split all the same.
  std::vector<Vector2> twelveGon;
  for (int i = 0; i < 12; ++i)
    twelveGon.push_back({std::cos(i * 3.14159265f / 6), std::sin(i * 3.14159265f / 6)});
  // Three teeth with two slots between them, which gives four inward corners. Its area is 5 for
  // the base and 3 for the teeth, 8 in all.
  std::vector<Vector2> comb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                               {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case {
    const char* what;
    std::vector<Vector2> outline;
  };
  // The clockwise L checks that winding is evened out, and the third case that repeated corners, a
  // closing copy of the first one and corners in the middle of a side do no harm.
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"L clockwise", {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
      {"repeated and collinear corners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"twelve corners, convex", twelveGon},
      {"comb", comb},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Vector2>> pieces;
    // Stops on failure, because an empty list of pieces would make the checks in the loop pass
    // without testing anything.
    ASSERT_TRUE(SplitIntoConvex(c.outline, pieces)) << c.what;
    float area = 0;
    for (const auto& piece : pieces) {
      EXPECT_TRUE(IsConvex(piece)) << c.what;
      EXPECT_LE(piece.size(), static_cast<size_t>(kMaxConvexCorners)) << c.what;
      // A positive value means counter-clockwise, whichever way the outline ran, and rules out
      // flat pieces.
      EXPECT_GT(SignedArea2(piece), 0) << c.what;
      area += SignedArea2(piece);
    }
    // The outline's own value is negative when it runs clockwise, hence fabs. Both sides use the
    // same measure, so a constant factor in it would cancel out.
    EXPECT_NEAR(area, std::fabs(SignedArea2(c.outline)), 1e-4f) << c.what;
  }
  std::vector<std::vector<Vector2>> pieces;
  // Two corners enclose nothing, so the split is refused with false.
  EXPECT_FALSE(SplitIntoConvex({{0, 0}, {1, 0}}, pieces));
  EXPECT_FALSE(SplitIntoConvex({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, pieces));  // a bow tie crosses itself
}

}  // namespace
}  // namespace engine
