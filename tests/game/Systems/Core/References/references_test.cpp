/*
 * Checks reference assets that point at a scene component, and the setter components that fill
 * them. A write to a reference runs one callback list while the old value still stands and a
 * second once the new one is in. A setter writes its own object's component into the reference
 * when that object is activated, so the tests build setters on inactive objects, fill the
 * reference field and only then activate. The fixture records both callback lists in one sequence,
 * which lets a test compare order and values together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/VirtualCamera.h"
#include "game/Systems/Core/References/TransformReference.h"
#include "game/Systems/Core/References/TransformReferenceSetter.h"
#include "game/Systems/Core/References/VirtualCameraReference.h"
#include "game/Systems/Core/References/VirtualCameraReferenceSetter.h"
#include "tests/engine/data/SetField.h"

using namespace engine;

namespace {

class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reference = rt.AddAsset(std::make_unique<TransformReference>());
    // Reads the reference inside the callback, so the entry shows the value held at that moment:
    // the first write of object a gives "before:none", then "after:a".
    reference->onBeforeChange.Add(Delegate<>::Function([this] { seen.push_back("before:" + Current()); }));
    reference->onValueChanged.Add(Delegate<>::Function([this] { seen.push_back("after:" + Current()); }));
  }
  std::string Current() const {
    // The pointer is null both when nothing was set and when the object has been destroyed, and
    // both read as "none".
    Transform* t = reference->thisReference.get();
    return t ? t->gameObject()->name() : "none";
  }
  // A setter on a new object, its reference filled before the object is activated.
  TransformReferenceSetter* Setter(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    // On an active object the setter would act as soon as it is added, before its reference field
    // could be filled.
    go->SetActive(false);
    auto* setter = go->AddComponent<TransformReferenceSetter>();
    testsupport::SetField(*setter, "_reference", static_cast<AssetReference<Transform>*>(reference));
    return setter;
  }

  Runtime rt;
  TransformReference* reference = nullptr;
  std::vector<std::string> seen;
};

TEST_F(ReferenceTest, SetValueNotifiesBeforeAndAfterEveryTime) {
  GameObject* a = GameObject::Create("a");
  reference->SetValue(a->transform());
  reference->SetValue(a->transform());  // the same again still notifies
  reference->SetValue(nullptr);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"before:none", "after:a", "before:a", "after:a", "before:a", "after:none"}));
}

TEST_F(ReferenceTest, ASetterPointsTheReferenceAtItsObjectWhenActivated) {
  TransformReferenceSetter* first = Setter("first");
  EXPECT_EQ(Current(), "none");
  first->gameObject()->SetActive(true);
  EXPECT_EQ(reference->thisReference.get(), first->transform());

  TransformReferenceSetter* second = Setter("second");
  second->gameObject()->SetActive(true);
  EXPECT_EQ(Current(), "second");
  // Deactivation leaves the reference; activation sets it again.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Current(), "second");
  first->gameObject()->SetActive(false);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(Current(), "first");
  // Three activations wrote the reference (first, second, first again) with two entries each; the
  // two deactivations added none.
  EXPECT_EQ(seen.size(), 6u);

  // Once the referenced object is gone, the reference reads empty.
  Object::Destroy(first->gameObject());
  // Destruction is only complete once a frame has run, so the reference is read after it.
  rt.Frame(0.016);
  EXPECT_EQ(reference->thisReference.get(), nullptr);
}

TEST_F(ReferenceTest, ASetterWithoutAReferenceReportsIt) {
  LogCapture capture;
  // The new object is active, so the setter runs within AddComponent and finds its field empty.
  GameObject::Create("lonely")->AddComponent<TransformReferenceSetter>();
  EXPECT_EQ(capture.texts(LogLevel::Error),
            (std::vector<std::string>{"Reference setter on 'lonely': _reference is not set"}));
  EXPECT_TRUE(seen.empty());
}

TEST(VirtualCameraReference, ASetterHandsOutTheCameraOfItsObject) {
  Runtime rt;
  auto* reference = rt.AddAsset(std::make_unique<VirtualCameraReference>());
  int changes = 0;
  reference->onValueChanged.Add(Delegate<>::Function([&] { ++changes; }));
  GameObject* go = GameObject::Create("FinishCamera");
  go->SetActive(false);
  auto* camera = go->AddComponent<VirtualCamera>();
  auto* setter = go->AddComponent<VirtualCameraReferenceSetter>();
  testsupport::SetField(*setter, "_reference", static_cast<AssetReference<VirtualCamera>*>(reference));
  go->SetActive(true);
  EXPECT_EQ(reference->thisReference.get(), camera);
  EXPECT_EQ(changes, 1);
}

}  // namespace
