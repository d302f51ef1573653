/*
 * Pins down what a copy made by Instantiate shares with its original and what it gets of its own,
 * for live trees, components, UI rectangles and stored templates. The tests build a tree, copy it,
 * then compare fields, poses and the order of lifecycle hooks. The hooks report through one shared
 * log that the fixture empties before each test; tests that need a clean slate halfway clear it
 * again. Awake and OnEnable are expected inside the call that makes or activates a copy, while
 * Start waits for the next frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data_test_types.h"
#include "engine/core/ObjectStorage.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/RectTransform.h"

namespace {

using datatest::HookLog;
using datatest::Probe;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Compares each axis with an absolute tolerance of 0.0001, because poses taken through a parent's
// rotation and scale pick up float rounding.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The runtime is a member, so it exists before SetUp clears the log and outlives the locals of the
// test body.
class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override { HookLog().clear(); }
  engine::Runtime rt;
};

TEST_F(InstantiateTest, ReferencesInsideTheTreeFollowTheCopyOthersStay) {
  datatest::Counter counter;
  GameObject* outside = GameObject::Create("Outside");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  pa->value = 7;
  pa->other = b;
  pa->mark = outside->transform();
  pa->peer = pb;
  // Covers a list that mixes a child's component, the owner itself and null; the copy must keep
  // the length, the order and the null.
  pa->peers = {pb, pa, nullptr};
  pa->counter = &counter;
  pb->peer = pa;
  pb->other = outside;

  GameObject* copy = engine::Instantiate(a);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* copyB = copy->transform()->GetChild(0)->gameObject();
  auto* ca = copy->GetComponent<Probe>();
  auto* cb = copyB->GetComponent<Probe>();
  ASSERT_TRUE(ca && cb);
  EXPECT_NE(ca, pa);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(ca->other.get(), copyB);  // inside: remapped
  EXPECT_EQ(ca->peer.get(), cb);
  EXPECT_EQ(cb->peer.get(), ca);
  ASSERT_EQ(ca->peers.size(), 3u);
  EXPECT_EQ(ca->peers[0].get(), cb);
  EXPECT_EQ(ca->peers[1].get(), ca);
  EXPECT_EQ(ca->peers[2].get(), nullptr);
  EXPECT_EQ(ca->mark.get(), outside->transform());  // outside: kept
  EXPECT_EQ(cb->other.get(), outside);
  EXPECT_EQ(ca->counter, &counter);  // assets: kept
  // The original is untouched.
  EXPECT_EQ(pa->other.get(), b);
  EXPECT_EQ(pb->peer.get(), pa);
}

TEST_F(InstantiateTest, HooksOfActiveCopiesRunInsideTheCallInHierarchyOrder) {
  GameObject* a = GameObject::CreateDetached("A");
  GameObject* b = GameObject::CreateDetached("B");
  GameObject* c = GameObject::CreateDetached("C");
  GameObject* d = GameObject::CreateDetached("D");
  b->transform()->SetParent(a->transform(), false);
  c->transform()->SetParent(a->transform(), false);
  d->transform()->SetParent(c->transform(), false);
  for (GameObject* g : {a, b, c, d}) g->AddComponent<Probe>();
  c->SetActive(false);
  b->GetComponent<Probe>()->setEnabled(false);
  std::unique_ptr<GameObject> original(a);  // detached: runs nothing

  GameObject* copy = engine::Instantiate(a);
  ASSERT_NE(copy, nullptr);
  // B is active but its Probe is disabled, so it wakes without being enabled. C is inactive, so
  // neither C nor D below it logs anything.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:A", "OnEnable:A", "Awake:B"}));
  EXPECT_FALSE(copy->transform()->GetChild(0)->GetComponent<Probe>()->enabled());
  EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
  rt.Frame(1.0 / 60);
  EXPECT_EQ(HookLog().back(), "Start:A");
}

TEST_F(InstantiateTest, PlacedAtPositionAndRotationUnderAParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->setPosition({10, 0, 0});
  parent->transform()->setEulerAngles({0, 90, 0});
  parent->transform()->setLocalScale({2, 2, 2});
  GameObject* original = GameObject::Create("Thing");
  original->transform()->setLocalPosition({1, 2, 3});
  original->transform()->setLocalScale({3, 3, 3});

  Quaternion rot = Quaternion::Euler(0, 0, 30);
  // The position and rotation given are in world space: the copy lands at (5, 6, 7) although its
  // parent is at (10, 0, 0) and turned by 90 degrees. The scale stays local, so (3, 3, 3) is kept
  // under a parent scaled by 2.
  GameObject* placed = engine::Instantiate(original, Vector3(5, 6, 7), rot, parent->transform());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform()->parent(), parent->transform());
  ExpectNear(placed->transform()->position(), {5, 6, 7});
  EXPECT_GT(Quaternion::Dot(placed->transform()->rotation(), rot), 0.9999f);
  ExpectNear(placed->transform()->localScale(), {3, 3, 3});

  GameObject* local = engine::Instantiate(original, parent->transform());  // keeps local values
  ExpectNear(local->transform()->localPosition(), {1, 2, 3});

  GameObject* nested = GameObject::Create("Nested", parent->transform());
  nested->transform()->setLocalPosition({1, 0, 0});
  GameObject* atRoot = engine::Instantiate(nested);  // keeps the world pose
  EXPECT_EQ(atRoot->transform()->parent(), nullptr);
  ExpectNear(atRoot->transform()->position(), nested->transform()->position());
  // Without a parent the copy takes over the scale it had in the world: the parent's 2 times its
  // own 1.
  ExpectNear(atRoot->transform()->lossyScale(), {2, 2, 2});
}

TEST_F(InstantiateTest, LiveObjectsThatAreInactiveOrHaveInactiveChildrenStayThatWay) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<Probe>();
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("Shown");
  shown->AddComponent<Probe>();
  GameObject* off = GameObject::Create("Off", shown->transform());
  off->AddComponent<Probe>();
  off->SetActive(false);
  // Lets the originals run their pending Start and then drops their entries; copies log under the
  // same names, so leftovers could pass for hooks of the copies.
  rt.Frame(1.0 / 60);
  HookLog().clear();

  GameObject* hiddenCopy = engine::Instantiate(hidden);
  GameObject* shownCopy = engine::Instantiate(shown, Vector3(0, 0, 0), Quaternion());
  ASSERT_TRUE(hiddenCopy && shownCopy);
  EXPECT_FALSE(hiddenCopy->activeSelf());
  GameObject* offCopy = shownCopy->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(offCopy->activeSelf());
  // Neither Hidden nor Off appears: an inactive copy does not wake, even when the copied parent
  // does.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Shown", "OnEnable:Shown"}));
  rt.Frame(1.0 / 60);
  EXPECT_EQ(HookLog().back(), "Start:Shown");

  // Activated later, the copies wake then, and start before their first update.
  HookLog().clear();
  hiddenCopy->SetActive(true);
  offCopy->SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Hidden", "OnEnable:Hidden", "Awake:Off", "OnEnable:Off"}));
  rt.Frame(1.0 / 60);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Hidden", "OnEnable:Hidden", "Awake:Off", "OnEnable:Off",
                                                 "Start:Hidden", "Start:Off"}));
}

// Compares exactly, with no tolerance, since these values are to be carried over rather than
// worked out again.
void ExpectSameRect(const engine::RectTransform& copy, const engine::RectTransform& original) {
  EXPECT_EQ(copy.anchorMin(), original.anchorMin());
  EXPECT_EQ(copy.anchorMax(), original.anchorMax());
  EXPECT_EQ(copy.pivot(), original.pivot());
  EXPECT_EQ(copy.sizeDelta(), original.sizeDelta());
  EXPECT_EQ(copy.anchoredPosition(), original.anchoredPosition());
}

TEST_F(InstantiateTest, UiTreesKeepAnchorsPivotSizeAndAnchoredPosition) {
  using engine::RectTransform;
  // The cast is unchecked, so it fits only objects created with a RectTransform; the loop below
  // tests a copy with dynamic_cast before using it.
  auto rect = [](GameObject* g) { return static_cast<RectTransform*>(g->transform()); };
  GameObject* canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
  rect(canvas)->setSizeDelta({200, 100});
  // Anchored to the lower-left corner of the canvas, so its local position is not its anchored one.
  GameObject* panel = GameObject::Create("Panel", canvas->transform(), std::make_unique<RectTransform>());
  rect(panel)->setAnchorMin({0, 0});
  rect(panel)->setAnchorMax({0, 0});
  rect(panel)->setPivot({0, 0});
  rect(panel)->setSizeDelta({50, 20});
  // The pivot sits 10 right of and 20 above the canvas corner (-100, -50), which puts it at (-90,
  // -30) in the world.
  rect(panel)->setAnchoredPosition({10, 20});
  GameObject* label = GameObject::Create("Label", panel->transform(), std::make_unique<RectTransform>());
  rect(label)->setAnchorMin({0, 0});
  rect(label)->setAnchorMax({1, 1});
  // With anchors stretched over the whole 50 by 20 panel, a size delta of -4 gives a 46 by 16
  // label.
  rect(label)->setSizeDelta({-4, -4});
  rect(label)->setAnchoredPosition({1, 2});
  GameObject* other = GameObject::Create("Other", canvas->transform(), std::make_unique<RectTransform>());
  rect(other)->setAnchorMin({1, 1});
  rect(other)->setAnchorMax({1, 1});
  // Anchored to the canvas corner (100, 50) and 80 by 40 around it, so it reaches from (60, 30) to
  // (140, 70).
  rect(other)->setSizeDelta({80, 40});

  // The last two members describe the same place in two ways. Under Other, (60, 30) plus (10, 20)
  // gives (70, 50). For a given position the sum is turned round: (-60, -30) minus the corner
  // (-100, -50) gives an anchored position of (40, 20). Without a parent rectangle there is no
  // corner to measure from, so both are (-90, -30).
  struct Case {
    const char* what;
    std::function<GameObject*()> make;
    Transform* parent;
    engine::Vector2 anchoredPosition;
    Vector3 position;
  };
  // The canvas spans (-100, -50) to (100, 50); the other rectangle's lower-left corner is at
  // (60, 30) in the canvas.
  const Case cases[] = {
      {"under the same parent",
       [&] { return engine::Instantiate(panel, canvas->transform()); },
       canvas->transform(),
       {10, 20},
       {-90, -30, 0}},
      {"under another rectangle",
       [&] { return engine::Instantiate(panel, other->transform()); },
       other->transform(),
       {10, 20},
       {70, 50, 0}},
      {"at a position under a parent",
       [&] { return engine::Instantiate(panel, Vector3(-60, -30, 0), Quaternion(), canvas->transform()); },
       canvas->transform(),
       {40, 20},
       {-60, -30, 0}},
      {"at the root, keeping the world position",
       [&] { return engine::Instantiate(panel); },
       nullptr,
       {-90, -30},
       {-90, -30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* copy = c.make();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(dynamic_cast<RectTransform*>(copy->transform()), nullptr);
    EXPECT_EQ(copy->transform()->parent(), c.parent);
    EXPECT_EQ(rect(copy)->anchorMin(), rect(panel)->anchorMin());
    EXPECT_EQ(rect(copy)->anchorMax(), rect(panel)->anchorMax());
    EXPECT_EQ(rect(copy)->pivot(), rect(panel)->pivot());
    EXPECT_EQ(rect(copy)->sizeDelta(), rect(panel)->sizeDelta());
    EXPECT_EQ(rect(copy)->anchoredPosition(), c.anchoredPosition);
    ExpectNear(copy->transform()->position(), c.position);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyLabel = copy->transform()->GetChild(0)->gameObject();
    ASSERT_NE(dynamic_cast<RectTransform*>(copyLabel->transform()), nullptr);
    ExpectSameRect(*rect(copyLabel), *rect(label));
    // The computed rectangle depends on the parent's size too, so this shows that the copied panel
    // passes on the same 50 by 20.
    EXPECT_EQ(rect(copyLabel)->rect(), rect(label)->rect());
  }
}

TEST_F(InstantiateTest, TemplatesCopyTheirStoredTreeAndStayUntouched) {
  // The ids let fields refer to objects and components defined further on in the file: the root
  // names second and secondProbe before the child that carries them.
  engine::AssetDatabase db(engine::ContentSource::Memory({{"templates/Pair.json", R"({
    "components": [{"type": "TestProbe", "fields": {"value": 3, "other": "second", "peer": "secondProbe"}}],
    "children": [{"name": "Second", "id": "second",
                  "components": [{"type": "TestProbe", "id": "secondProbe", "fields": {"peer": "secondProbe"}}]}]
  })"}}));
  const engine::Template* tpl = db.FindTemplate("Pair");
  ASSERT_NE(tpl, nullptr);
  EXPECT_FALSE(tpl->built());  // built on first use
  GameObject* one = engine::Instantiate(*tpl, Vector3(1, 0, 0), Quaternion());
  GameObject* two = engine::Instantiate(engine::TemplateRef(tpl));
  ASSERT_TRUE(one && two) << db.errors().size();
  EXPECT_EQ(one->name(), "Pair");
  EXPECT_TRUE(one->activeInHierarchy());
  EXPECT_EQ(rt.activeScene().rootObjects().size(), 2u);  // the stored tree itself is in no scene
  // One Awake and OnEnable pair per object and copy: four entries for each call and none from
  // building the stored tree.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Pair", "OnEnable:Pair", "Awake:Second", "OnEnable:Second",
                                                 "Awake:Pair", "OnEnable:Pair", "Awake:Second", "OnEnable:Second"}));
  for (GameObject* g : {one, two}) {
    GameObject* second = g->transform()->GetChild(0)->gameObject();
    auto* p = g->GetComponent<Probe>();
    EXPECT_EQ(p->value, 3);
    EXPECT_EQ(p->other.get(), second);
    EXPECT_EQ(p->peer.get(), second->GetComponent<Probe>());
    EXPECT_EQ(second->GetComponent<Probe>()->peer.get(), second->GetComponent<Probe>());
  }
  // The stored tree's own references still point within it, so copying did not redirect them to a
  // copy.
  GameObject* proto = tpl->prototype();
  EXPECT_EQ(proto->GetComponent<Probe>()->other.get(), proto->transform()->GetChild(0)->gameObject());
  EXPECT_FALSE(proto->activeInHierarchy());
}

TEST_F(InstantiateTest, ComponentOriginalsReturnTheCopiedComponent) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  Probe* pb = b->AddComponent<Probe>();
  // Copying a component copies the object it sits on and returns the matching component. Only B is
  // copied, not its parent A, and it lands at the root.
  Probe* copy = engine::Instantiate(pb, Vector3(0, 1, 0), Quaternion());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, pb);
  EXPECT_EQ(copy->gameObject()->name(), "B");
  EXPECT_EQ(copy->transform()->parent(), nullptr);
}

// A copy made after another was destroyed is built in the memory the old one left (the free
// lists of object storage) but is a new object: fresh fields, hooks run again, handles to the
// old copy read as destroyed.
TEST_F(InstantiateTest, ACopyInReusedStorageIsANewObject) {
  engine::AssetDatabase db(engine::ContentSource::Memory({{"templates/Crate.json", R"({
    "components": [{"type": "TestProbe", "fields": {"value": 3}}],
    "children": [{"name": "Piece", "components": [{"type": "TestProbe", "fields": {"value": 4}}]}]
  })"}}));
  ASSERT_TRUE(db.BuildTemplates());
  GameObject* first = engine::Instantiate(*db.FindTemplate("Crate"));
  ASSERT_NE(first, nullptr);
  engine::Handle<GameObject> oldRoot = first;
  engine::Handle<Probe> oldPiece = first->transform()->GetChild(0)->gameObject()->GetComponent<Probe>();
  const engine::ObjectId oldId = first->id();
  // Values unlike the stored 3 and 4, so that anything left over in reused memory would show in
  // the second copy.
  first->GetComponent<Probe>()->value = 99;
  oldPiece->value = 98;
  engine::Object::Destroy(first);
  // The handle must read as destroyed after this frame; only then is the count of free blocks
  // taken as the baseline for the second copy.
  rt.Frame(0.02);
  ASSERT_FALSE(oldRoot);
  const size_t freed = engine::ObjectStorage::FreeBlocks();
  HookLog().clear();

  GameObject* second = engine::Instantiate(*db.FindTemplate("Crate"));
  ASSERT_NE(second, nullptr);
  EXPECT_LT(engine::ObjectStorage::FreeBlocks(), freed);  // built in blocks the first one left
  EXPECT_NE(second->id(), oldId);
  // Handles to the first copy stay empty even if a new object now lies at the same address.
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldPiece);
  GameObject* piece = second->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(second->GetComponent<Probe>()->value, 3);
  EXPECT_EQ(piece->GetComponent<Probe>()->value, 4);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Crate", "OnEnable:Crate", "Awake:Piece", "OnEnable:Piece"}));
}

TEST_F(InstantiateTest, NullAndBrokenOriginalsGiveNullAndAnError) {
  engine::LogCapture log;
  // The casts choose the overload, as a bare nullptr would not say which is meant. Each of the
  // three calls logs one error, filling errors[0] to errors[2].
  EXPECT_EQ(engine::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(engine::Instantiate(static_cast<Probe*>(nullptr)), nullptr);
  EXPECT_EQ(engine::Instantiate(engine::TemplateRef()), nullptr);
  engine::AssetDatabase db(
      engine::ContentSource::Memory({{"templates/Broken.json", R"({"components": [{"type": "Nope"}]})"}}));
  // FindTemplate still gives an entry for the broken file. That file adds two more errors: the
  // fault in it first, then the failed Instantiate quoting it.
  EXPECT_EQ(engine::Instantiate(*db.FindTemplate("Broken")), nullptr);
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(
      errors[3],
      "templates/Broken.json: $.components[0].type: unknown type \"Nope\" (expected a registered component type)");
  EXPECT_EQ(errors[4],
            "Instantiate: template 'Broken' cannot be instantiated (templates/Broken.json: $.components[0].type: "
            "unknown type \"Nope\" (expected a registered component type))");
  EXPECT_TRUE(rt.activeScene().rootObjects().empty());
}

}  // namespace
