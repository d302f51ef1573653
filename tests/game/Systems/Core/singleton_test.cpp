#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/Systems/Core/Singleton.h"

using namespace engine;
using Orvane::Systems::Utility::Singleton;

namespace {

struct Solo : Singleton<Solo> {
  int awakeCalls = 0;
  void Awake() override {
    Singleton<Solo>::Awake();
    ++awakeCalls;  // the derived creation goes on after the singleton step
  }
};

class SingletonTest : public ::testing::Test {
 protected:
  Runtime rt;
};

TEST_F(SingletonTest, InstanceFindsButNeverCreates) {
  EXPECT_EQ(Solo::Instance(), nullptr);
  EXPECT_EQ(rt.FindFirstObjectOfType<Solo>(), nullptr);
  GameObject* go = GameObject::Create("holder");
  go->SetActive(false);
  auto* solo = go->AddComponent<Solo>();  // not awoken while inactive
  EXPECT_EQ(Solo::Instance(), nullptr);   // inactive instances are not found
  go->SetActive(true);
  EXPECT_EQ(Solo::Instance(), solo);
}

TEST_F(SingletonTest, ADuplicateDestroysItsObjectAndTheFirstIsFoundAgain) {
  auto* first = GameObject::Create("first")->AddComponent<Solo>();
  LogCapture capture;
  GameObject* dupObject = GameObject::Create("second");
  auto* dup = dupObject->AddComponent<Solo>();
  EXPECT_EQ(capture.entries(),
            (std::vector<LogEntry>{{LogLevel::Warning, ": Destroying this instance because I found another."}}));
  EXPECT_EQ(dup->awakeCalls, 1);
  EXPECT_EQ(Solo::Instance(), first);

  Handle<GameObject> dupHandle = dupObject;
  rt.Frame(0.016);
  EXPECT_FALSE(dupHandle);  // gone at the end of the frame
  // The duplicate's destruction forgot the remembered instance; a search finds the survivor.
  EXPECT_EQ(Solo::Instance(), first);
  EXPECT_EQ(capture.entries().size(), 1u);
}

TEST_F(SingletonTest, DestroyingTheInstanceLeavesNone) {
  auto* first = GameObject::Create("first")->AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), first);
  Object::Destroy(first->gameObject());
  rt.Frame(0.016);
  EXPECT_EQ(Solo::Instance(), nullptr);
  // A new one takes its place without a warning.
  LogCapture capture;
  auto* next = GameObject::Create("next")->AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), next);
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(SingletonTest, DontDestroyOnLoadKeepsTheObjectThroughASceneUnload) {
  Scene& level = rt.CreateScene("Level");
  rt.SetActiveScene(level);
  GameObject* go = GameObject::CreateDetached("keeper");
  go->SetActive(false);
  go->transform()->SetParent(nullptr);  // placed in the level scene, still inactive
  auto* solo = go->AddComponent<Solo>();
  solo->dontDestroyOnLoad = true;
  go->SetActive(true);
  EXPECT_NE(go->scene(), &level);

  GameObject* plain = GameObject::Create("plain");
  Handle<GameObject> keeper = go, other = plain;
  rt.UnloadScene(level);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(other);
  EXPECT_EQ(Solo::Instance(), solo);

  // Only a root object can be kept.
  LogCapture capture;
  GameObject* child = GameObject::Create("child", go->transform());
  child->SetActive(false);
  auto* inner = child->AddComponent<Solo>();
  inner->dontDestroyOnLoad = true;
  child->SetActive(true);
  EXPECT_EQ(capture.texts(LogLevel::Warning).size(), 2u);  // the duplicate and the non-root
}

}  // namespace
