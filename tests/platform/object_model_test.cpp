// Scene objects, transforms, queries, references and event lists.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include "platform/log.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Compares axis by axis: each of the three differences must be smaller than eps, so one axis that
// is off fails the whole. A NaN on an axis also fails, because no comparison with it is true.
// Zeros of either sign pass as equal here, so tests that care about the sign of zero look at the
// bits instead.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// Has no tie to Component, so a query or a Ref that works with it must cope with a type that is
// not itself a component.
class IScore {
 public:
  virtual ~IScore() = default;
  virtual int Score() const = 0;
};

// Carries two bases on purpose: the tests reach the same widget both as a component and through
// IScore. The two base pointers need not hold the same address, so going from one to the other
// takes a real conversion.
class ScoreWidget : public Component, public IScore {
  LUMI_COMPONENT(ScoreWidget)
 public:
  int score = 0;
  int calls = 0;
  std::string last_text;
  Ref<GameObject> partner;
  // Hands the visitor a name and a reference for score and partner. The fields calls and last_text
  // are left out, so a visitor never learns of them.
  template <class V>
  void Fields(V& v) {
    v("score", score);
    v("partner", partner);
  }
  int Score() const override { return score; }
  // The strings are the names an event list entry must give to reach a method. The three methods
  // take nothing, an integer and a text, so between them they cover three shapes of argument.
  static void Operations(OperationTable<ScoreWidget>& ops) {
    ops.Add("Bump", &ScoreWidget::Bump);
    ops.Add("Add", &ScoreWidget::Add);
    ops.Add("Say", &ScoreWidget::Say);
  }
  // Counts in its own field and leaves score alone, so a test can tell a Bump from an Add.
  void Bump() { ++calls; }
  void Add(int n) { score += n; }
  void Say(const std::string& t) { last_text = t; }
};
LUMI_REGISTER_COMPONENT(ScoreWidget)

TEST(Transform, WorldAndLocalPoses) {
  test::TestWorld w;
  GameObject& parent = w->CreateObject("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = w->CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // A quarter turn about up takes forward (+z) to right (+x); scale 2.
  EXPECT_TRUE(Near(child.transform().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.transform().Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.transform().LossyScale(), {2, 2, 2}));
  // The world offset from the parent is (0, 0, -4). Undoing the quarter turn makes that (4, 0, 0),
  // and dividing by the scale of 2 gives the local (2, 0, 0) expected next.
  child.transform().SetPosition({10, 0, -4});
  EXPECT_TRUE(Near(child.transform().local_position(), {2, 0, 0}));
  EXPECT_TRUE(Near(child.transform().InverseTransformPoint({10, 0, -4}), {0, 0, 0}));
  // Moving the parent moves the child's world pose (cached values refresh).
  parent.transform().SetLocalPosition({0, 5, 0});
  // The local (2, 0, 0) has not been touched: scaled it is (4, 0, 0), turned it is (0, 0, -4), and
  // the parent's new place adds (0, 5, 0).
  EXPECT_TRUE(Near(child.transform().Position(), {0, 5, -4}));
}

TEST(Transform, ReparentKeepsWorldOrLocalPose) {
  test::TestWorld w;
  GameObject& a = w->CreateObject("a");
  a.transform().SetLocalPosition({5, 0, 0});
  GameObject& b = w->CreateObject("b");
  b.transform().SetLocalPosition({0, 0, 3});
  // With true the world pose is kept and the local one is worked out anew: (0, 0, 3) less the
  // parent's (5, 0, 0) is (-5, 0, 3).
  b.transform().SetParent(&a.transform(), true);
  EXPECT_TRUE(Near(b.transform().Position(), {0, 0, 3}));
  EXPECT_TRUE(Near(b.transform().local_position(), {-5, 0, 3}));
  // With false the local numbers stay as they are and are now read against the world, so the
  // object jumps by the old parent's (5, 0, 0).
  b.transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(b.transform().Position(), {-5, 0, 3})) << "the local pose was kept";
  EXPECT_EQ(b.parent(), nullptr);
  // Never under its own descendant.
  GameObject& c = w->CreateObject("c", &b.transform());
  b.transform().SetParent(&c.transform());
  // Null is the parent b had before the call, so the refused call changed nothing. A loop of
  // parents would leave a walk up the chain, such as the one for a world pose, without an end.
  EXPECT_EQ(b.parent(), nullptr);
}

TEST(Transform, SiblingIndexOrdersChildren) {
  test::TestWorld w;
  GameObject& p = w->CreateObject("p");
  for (const char* n : {"x", "y", "z"}) w->CreateObject(n, &p.transform());
  GameObject* z = p.FindChild("z");
  // Putting z at 0 shifts the others up by one, x from 0 to 1 and y from 1 to 2, and keeps their
  // order among themselves.
  z->transform().SetSiblingIndex(0);
  std::vector<std::string> names;
  for (GameObject* c : p.children()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"z", "x", "y"}));
  EXPECT_EQ(p.FindChild("y")->transform().SiblingIndex(), 2);
  z->transform().SetAsLastSibling();
  // Indices count from 0, so the last of three children is 2.
  EXPECT_EQ(z->transform().SiblingIndex(), 2);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 270, 5}, {350, 90, 180}, {-30, 15, 0}};
  // Turns are compared and not angles, since different angles can name the same turn: -30 and 330
  // degrees about one axis, for example.
  for (const glm::vec3& e : cases) {
    glm::quat q = EulerDegrees(e);
    glm::quat back = EulerDegrees(ToEulerDegrees(q));
    // A quaternion and its negative are the same turn, and their dot product is -1, so the sign is
    // dropped before the comparison with 1.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  EXPECT_TRUE(Near(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
  EXPECT_TRUE(Near(LookRotation({0, 0, 0}) * glm::vec3(0, 0, 1), {0, 0, 1})) << "zero direction: identity";
}

// A pose written again with the same numbers keeps the world pose worked out
// from it; any other number, however close (the other zero, an unnormalised
// turn that is not the same turn), reaches everything below.
TEST(Transform, WritingAgainKeepsTheWorldPoseAndAnyChangeReachesTheChildren) {
  test::TestWorld w;
  GameObject& parent = w->CreateObject("parent");
  GameObject& child = w->CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
  // The child's (0, 0, 1) turns to (1, 0, 0) and the parent adds (1, 0, 0). Reading it here also
  // matters for what follows: a world pose has been worked out once, so a later write that failed
  // to refresh it would show.
  ASSERT_TRUE(Near(child.transform().Position(), {2, 0, 0}));

  struct Case {
    const char* name;
    std::function<void(Transform&)> write;
    glm::vec3 child_at;
  };
  // The rows run in order on one parent and each starts from what the last one left. After the new
  // position (1, 3, 0), the half turn takes the child's +z to -z, giving (1, 3, -1), and the scale
  // of 2 then makes it (1, 3, -2). Moving or dropping a row changes what the later ones should
  // expect.
  const Case cases[] = {
      {"the same position", [](Transform& t) { t.SetLocalPosition({1, 0, 0}); }, {2, 0, 0}},
      {"the same turn, unnormalised", [](Transform& t) { t.SetLocalRotation(EulerDegrees({0, 90, 0}) * 2.0f); },
       {2, 0, 0}},
      {"the same scale", [](Transform& t) { t.SetLocalScale({1, 1, 1}); }, {2, 0, 0}},
      {"a new position", [](Transform& t) { t.SetLocalPosition({1, 3, 0}); }, {2, 3, 0}},
      {"a new turn", [](Transform& t) { t.SetLocalRotation(EulerDegrees({0, 180, 0})); }, {1, 3, -1}},
      {"a new scale", [](Transform& t) { t.SetLocalScale({2, 2, 2}); }, {1, 3, -2}},
      {"a new pose at once",
       [](Transform& t) { t.SetLocalPose({0, 0, 0}, EulerDegrees({0, 0, 0}), {1, 1, 1}); },
       {0, 0, 1}},
      {"the same pose at once",
       [](Transform& t) { t.SetLocalPose({0, 0, 0}, EulerDegrees({0, 0, 0}), {1, 1, 1}); },
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    c.write(parent.transform());
    EXPECT_TRUE(Near(child.transform().Position(), c.child_at)) << c.name;
  }
  // The other zero is another number: the pose keeps what was written.
  parent.transform().SetLocalPosition({-0.0f, 0, 0});
  // The sign bit has to be read directly, because -0.0f == 0.0f is true. A setter that skipped
  // equal values with == would keep the old zero and fail one of these two checks.
  EXPECT_TRUE(std::signbit(parent.transform().local_position().x)) << "negative zero";
  parent.transform().SetLocalPosition({0.0f, 0, 0});
  EXPECT_FALSE(std::signbit(parent.transform().local_position().x)) << "positive zero";
}

// The world place and the world turn are each worked out when read: reading
// only one of them and then moving something above must leave neither out
// of date, in either order, however deep.
TEST(Transform, PlaceAndTurnReadApartBothFollowEveryMoveAbove) {
  test::TestWorld w;
  GameObject& top = w->CreateObject("top");
  GameObject& middle = w->CreateObject("middle", &top.transform());
  GameObject& leaf = w->CreateObject("leaf", &middle.transform());
  leaf.transform().SetLocalPosition({0, 0, 1});
  auto turned = [](const glm::quat& q, const glm::vec3& v) { return q * v; };
  struct Step {
    const char* name;
    // The moves hold references to the three objects, so they must run inside this test, and their
    // effects add up from step to step.
    std::function<void()> move;
    bool read_place;  // what is read before the next move
    bool read_turn;
  };
  const Step steps[] = {
      {"top turns, the leaf's place read", [&] { top.transform().SetLocalRotation(EulerDegrees({0, 90, 0})); }, true,
       false},
      {"top turns again, the leaf's turn read", [&] { top.transform().SetLocalRotation(EulerDegrees({0, 180, 0})); },
       false, true},
      {"the middle moves, nothing read", [&] { middle.transform().SetLocalPosition({2, 0, 0}); }, false, false},
      {"the middle turns, the place read", [&] { middle.transform().SetLocalRotation(EulerDegrees({90, 0, 0})); },
       true, false},
      {"top moves, the turn read", [&] { top.transform().SetLocalPosition({0, 3, 0}); }, false, true},
      {"reparented to the top keeping its pose", [&] { leaf.transform().SetParent(&top.transform(), true); }, true,
       true},
      {"top turns a last time", [&] { top.transform().SetLocalRotation(EulerDegrees({0, 0, 90})); }, true, true},
  };
  // Grows by 0.5 a step so that top is given a pose it has not had before, 5 degrees at the first
  // step and 35 at the seventh. A repeated pose could hide a missed refresh.
  float nudge = 0.0f;
  for (const Step& step : steps) {
    step.move();
    const Transform& t = leaf.transform();
    // The result is thrown away: the read is there to leave this one value freshly worked out
    // while the other may still be old.
    if (step.read_place) (void)t.Position();
    if (step.read_turn) (void)t.Rotation();
    // Something above moves and turns again; both must follow.
    nudge += 0.5f;
    // Replaces the place and turn that a step may just have given top. A value remembered from the
    // read above is therefore wrong by now unless this write reaches the leaf.
    top.transform().SetLocalPose({nudge, 3, 0}, EulerDegrees({0, 10 * nudge, 0}), {1, 1, 1});
    // Worked out by hand through the chain of parents (every scale is 1).
    glm::quat turn(1, 0, 0, 0);
    glm::vec3 place(0.0f);
    std::vector<const Transform*> chain;
    // Inserting at the front puts the root first, which the sum below needs, since a local
    // position can only be placed once the turns above it are known. After the reparenting step
    // the chain is just top and leaf.
    for (const Transform* p = &t; p; p = p->parent()) chain.insert(chain.begin(), p);
    for (const Transform* p : chain) {
      // The order of these two lines matters: an object's place is turned by its parents only, so
      // its own turn is multiplied in afterwards.
      place += turned(turn, p->local_position());
      turn = turn * p->local_rotation();
    }
    EXPECT_TRUE(Near(t.Position(), place)) << step.name;
    EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), turn)), 1.0f, 1e-5f) << step.name;
  }
}

// The world matrix is the parent's times translation × rotation × scale as
// general 4 × 4 products give it, to the bit: zeros keep the sign those sums
// give them (a pose that is exactly zero somewhere is common: the middle of
// the track, a quarter turn, a flat scale), and infinities and NaNs spread
// as they would.
TEST(Transform, WorldMatricesMatchTheGeneralProductsBitForBit) {
  test::TestWorld w;
  GameObject& top = w->CreateObject("top");
  GameObject& middle = w->CreateObject("middle", &top.transform());
  GameObject& leaf = w->CreateObject("leaf", &middle.transform());
  const float inf = std::numeric_limits<float>::infinity();
  // Values that make rounding and sign rules show. Two factors of 3e20 pass the largest float and
  // give infinity, two of 1e-30 vanish to zero, and -1e-40 is below the normal range of a float.
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.0f, 1e-30f, -1e-40f, 3e20f};
  // The fixed seed repeats the same run under the same standard library, so a mismatch can be
  // brought back.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> any(-3.0f, 3.0f);
  // Both ends are included, so this draws one of 28 numbers. The nine lowest choose a special
  // value, about one time in three, and the rest fall through to a random one.
  std::uniform_int_distribution<int> pick(0, 3 * int(std::size(special)));
  auto number = [&] {
    const int i = pick(random);
    return i < int(std::size(special)) ? special[i] : any(random);
  };
  // The last two are the same turn with opposite signs, and the second of them carries negative
  // zeros, so the signs of the resulting zeros are put to the test.
  const glm::quat turns[] = {EulerDegrees({0, 90, 0}), EulerDegrees({180, 0, 0}), EulerDegrees({0, 0, -90}),
                             glm::quat(1, 0, 0, 0), glm::quat(-1, -0.0f, 0, -0.0f)};
  std::uniform_int_distribution<int> pick_turn(0, 2 * int(std::size(turns)));
  auto turn = [&] {
    const int i = pick_turn(random);
    if (i < int(std::size(turns))) return turns[i];
    // Separate declarations fix the order of the draws; as arguments of one call they could be
    // evaluated in any order. The first part comes from the plain range, which makes a quaternion
    // of four zeros very unlikely. The result is not normalised here.
    const float qw = any(random), qx = number(), qy = number(), qz = number();
    return glm::quat(qw, qx, qy, qz);
  };
  // Bit for bit, but a NaN only as a NaN: which NaN comes out depends on
  // the order the compiler gives a product's operands.
  auto same_bits = [](const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) {
        if (std::isnan(a[c][k]) && std::isnan(b[c][k])) continue;
        // Compares the stored bytes, since == would take the two zeros for equal.
        if (std::memcmp(&a[c][k], &b[c][k], sizeof(float)) != 0) return false;
      }
    }
    return true;
  };
  // Reads the pose back from the transform instead of using the numbers that were passed in, so
  // anything a setter does to them is part of the expected matrix too.
  auto general_local = [](const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
           glm::scale(glm::mat4(1.0f), t.local_scale());
  };
  int mismatches = 0;
  for (int round = 0; round < 4000; ++round) {
    for (GameObject* o : {&top, &middle, &leaf}) {
      const glm::vec3 at{number(), number(), number()};
      const glm::quat q = turn();
      const glm::vec3 size{number(), number(), number()};
      o->transform().SetLocalPose(at, q, size);
    }
    // These come after the random poses, which would overwrite them. The three steps are primes
    // whose products pass 4000, so only round 0 has all three at once and no later round has two.
    if (round % 97 == 0) middle.transform().SetLocalPosition({inf, 0, 1});
    if (round % 89 == 0) leaf.transform().SetLocalScale({std::nanf(""), 1, 1});
    if (round % 83 == 0) top.transform().SetLocalRotation(glm::quat(inf, 0, 0, 0));
    const glm::mat4 want_top = general_local(top.transform());
    const glm::mat4 want_middle = want_top * general_local(middle.transform());
    const glm::mat4 want_leaf = want_middle * general_local(leaf.transform());
    // The leaf is asked first, so it cannot lean on matrices its parents were already asked for in
    // this round.
    mismatches += !same_bits(leaf.transform().LocalToWorld(), want_leaf);
    mismatches += !same_bits(middle.transform().LocalToWorld(), want_middle);
    mismatches += !same_bits(top.transform().LocalToWorld(), want_top);
  }
  EXPECT_EQ(mismatches, 0) << "of 12,000 world matrices";
}

// Angles left at zero (either zero) give the very turn the three axis turns
// give, to the bit: the poses write zeros for most of a bone's axes.
TEST(Transform, EulerTurnsWithZeroAnglesMatchTheAxisTurnsExactly) {
  const glm::vec3 cases[] = {{0, 0, 0},     {-0.0f, 0, 0}, {0, -0.0f, 0},  {0, 0, -0.0f}, {-0.0f, -0.0f, -0.0f},
                             {12.5f, 0, 0}, {0, -40, 0},   {0, 0, 7},      {-0.0f, 33, 0}, {10, -0.0f, -20},
                             {5, 6, 7}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 r = glm::radians(e);
    // Read from the right: the turn about z is applied first, then x, then y. Another order gives
    // another turn as soon as two angles are not zero.
    const glm::quat expected = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat got = EulerDegrees(e);
    // Stricter than the round trip above: the negated quaternion, though the same turn, would fail
    // here.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Queries, ComponentsInChildrenAndParentsWithAndWithoutInactive) {
  test::TestWorld w;
  GameObject& root = w->CreateObject("root");
  GameObject& mid = w->CreateObject("mid", &root.transform());
  GameObject& leaf = w->CreateObject("leaf", &mid.transform());
  auto& s = leaf.AddComponent<ScoreWidget>();
  s.score = 7;
  EXPECT_EQ(root.GetComponentInChildren<ScoreWidget>(), &s);
  // The search upwards starts at the object itself, since the widget sits on leaf and not on a
  // parent.
  EXPECT_EQ(leaf.GetComponentInParent<ScoreWidget>(), &s);
  EXPECT_EQ(root.GetComponentInChildren<IScore>()->Score(), 7) << "found by interface";
  mid.SetActive(false);
  EXPECT_FALSE(leaf.active_in_hierarchy());
  EXPECT_TRUE(leaf.active_self());
  // The leaf's own flag is still true, so the search must go by the state of the whole chain and
  // not by that flag alone.
  EXPECT_EQ(root.GetComponentInChildren<ScoreWidget>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<ScoreWidget>(true), &s);
  std::vector<ScoreWidget*> all;
  w->FindAll<ScoreWidget>(all);
  EXPECT_TRUE(all.empty());
  w->FindAll<ScoreWidget>(all, true);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(w->FindObject("root/mid/leaf"), &leaf);
  EXPECT_EQ(w->FindObject("root/nope"), nullptr);
  EXPECT_EQ(leaf.Path(), "root/mid/leaf");
}

TEST(Objects, TagsAndLayers) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  EXPECT_EQ(o.tag(), "Untagged");
  o.SetTag("Bot");
  EXPECT_TRUE(o.CompareTag("Bot"));
  EXPECT_FALSE(o.CompareTag("Player"));
  o.SetLayer(LayerFromName("Player"));
  EXPECT_EQ(o.layer(), 8);
  EXPECT_EQ(LayerName(8), "Player");
  // An unknown name gives -1 and not some default layer, so a caller with a name from outside has
  // to check before using the number.
  EXPECT_EQ(LayerFromName("no such layer"), -1);
}

TEST(Refs, ReadEmptyOnceTheTargetIsDestroyed) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  auto& s = o.AddComponent<ScoreWidget>();
  Ref<ScoreWidget> r(&s);
  Ref<Transform> t(&o.transform());
  Ref<IScore> i(static_cast<IScore*>(&s));
  EXPECT_EQ(r.get(), &s);
  EXPECT_EQ(i->Score(), 0);
  w->Destroy(&o);
  // No frame has passed since Destroy, so the references must go by the object being marked as
  // destroyed, not by its memory being freed. The component and the transform count as gone
  // together with their object.
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(t.get(), nullptr);
  EXPECT_EQ(i.get(), nullptr);
  w.Frames(1);
  EXPECT_FALSE(r);  // still empty after the memory is gone
}

TEST(EventLists, CallRegisteredOperationsAndSkipMissingTargets) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("target");
  auto& s = o.AddComponent<ScoreWidget>();
  EventList list;
  list.push_back({Ref<GameObject>(&o), "Bump", {}});
  list.push_back({Ref<GameObject>(&o), "Add", EventArg{3}});
  list.push_back({Ref<GameObject>(&o), "Say", EventArg{std::string("hi")}});
  list.push_back({Ref<GameObject>(&o), "Missing", {}});
  // A text for an operation that takes an integer. It must leave score alone, which is why 3 is
  // expected after the list has run.
  list.push_back({Ref<GameObject>(&o), "Add", EventArg{std::string("wrong type")}});
  LogCapture log;
  list.Invoke();
  EXPECT_EQ(s.calls, 1);
  EXPECT_EQ(s.score, 3);
  EXPECT_EQ(s.last_text, "hi");
  EXPECT_TRUE(log.Contains("No operation \"Missing\" on target"));
  // This entry comes after the one with the missing name, so a failing entry is logged and the
  // list goes on.
  EXPECT_TRUE(log.Contains("takes an integer, given a text"));
  w->Destroy(&o);
  // Drops the messages of the first run, so the count below is that of the second alone.
  log.Clear();
  list.Invoke();
  // One message for each of the five entries. The two that were faulty before now report the lost
  // target as well.
  EXPECT_EQ(log.Count("its target is gone"), 5);
}

TEST(Components, AddedAtRunTimeAndDestroyedAlone) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  auto& s = o.AddComponent<ScoreWidget>();
  EXPECT_TRUE(s.IsActiveAndEnabled());
  w->Destroy(&s);
  // The component is no longer found straight after Destroy, while the object's list is checked
  // only after a frame has run.
  EXPECT_EQ(o.GetComponent<ScoreWidget>(), nullptr);
  w.Frames(1);
  // An object still has its transform here, so the list does not count it as a component.
  EXPECT_TRUE(o.components().empty());
  EXPECT_FALSE(o.IsDestroyed());
}

}  // namespace
}  // namespace lumi
