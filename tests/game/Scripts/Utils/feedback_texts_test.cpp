/*
 * Checks the texts that appear in the world during play: score numbers shown on request and
 * remarks shown after a stretch of flight. The fixture builds the handlers in code, fills their
 * fields with SetField and takes only the text templates from an in-memory database. A test then
 * calls a handler or raises the level start, advances frames of 0.1 s, and looks for the resulting
 * texts among the scene's root objects. Several tests lower the time scale to tell real time from
 * game time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Gameplay/FlyTextHandler.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Utils/ScoreFeedbackHandler.h"
#include "game/Scripts/Utils/TextFeedback.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "tests/engine/data/SetField.h"

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Thudder::Scripts::Events::EventManager;
using ov_thudder::Scripts::Gameplay::FlyTextHandler;
using ov_thudder::Scripts::Gameplay::RichTextFeedback;
using ov_thudder::Scripts::Utils::ScoreFeedbackHandler;
using ov_thudder::Scripts::Utils::TextFeedback;
using testsupport::SetField;

namespace {

// Both templates use the id "label"; in each, the feedback component's _text refers to the
// WorldText of its own template.
const char* kScoreText = R"({"name": "ScoreText", "components": [
  {"type": "WorldText", "id": "label"},
  {"type": "RichTextFeedback", "fields": {"_text": "label"}}]})";

const char* kRemark = R"({"name": "Remark", "components": [
  {"type": "WorldText", "id": "label"},
  {"type": "TextFeedback", "fields": {"_text": "label"}}]})";

class FeedbackTextTest : public ::testing::Test {
 protected:
  FeedbackTextTest()
      : db(ContentSource::Memory({{"templates/ScoreText.json", kScoreText}, {"templates/Remark.json", kRemark}})) {
    // A fixed seed makes the random draws the same on each run.
    Random::InitState(5);
    body = GameObject::Create("Body")->transform();
    body->setPosition({1, 2, 3});
  }

  // Builds a score handler aimed at the body. The offset of one unit up puts a text for the body
  // at (1, 2, 3) at (1, 3, 3). An unknown template name is allowed, which is how the missing
  // template is tested.
  ScoreFeedbackHandler* Handler(float followDuration, const char* templateName = "ScoreText") {
    auto* h = GameObject::Create("ScoreFeedback")->AddComponent<ScoreFeedbackHandler>();
    SetField(*h, "_target", Handle<Transform>(body));
    SetField(*h, "_offset", Vector3(0, 1, 0));
    SetField(*h, "_scoreFeedbackTemplate", TemplateRef(db.FindTemplate(templateName)));
    SetField(*h, "_followDuration", followDuration);
    return h;
  }
  template <class T = RichTextFeedback>
  std::vector<T*> Texts() {
    // Looks at root objects only, as the texts have no parent, and skips those already marked for
    // destruction, which can still be in the list.
    std::vector<T*> r;
    for (GameObject* g : rt.activeScene().rootObjects())
      if (auto* t = g->GetComponent<T>(); t && !g->destroyRequested()) r.push_back(t);
    return r;
  }
  // Builds a remark handler with a flight time of 1 s, so with frames of 0.1 s nothing is due
  // after nine frames and the remark is out after eleven.
  FlyTextHandler* Remarks(float chance, std::vector<std::string> messages = {"Boring!", "Hit something!"}) {
    // The hit event is created once per test and shared by later handlers; the runtime takes
    // ownership and onHit only points to it.
    if (!onHit) {
      auto e = std::make_unique<SimpleEvent>();
      e->setName("OnObstacleHit");
      onHit = rt.AddAsset(std::move(e));
    }
    GameObject* g = GameObject::Create("FlyText");
    // Kept inactive while the fields are set, so that the component finds the target, the hit
    // event and the rest in place when it is activated.
    g->SetActive(false);
    auto* h = g->AddComponent<FlyTextHandler>();
    SetField(*h, "_target", Handle<Transform>(body));
    SetField(*h, "_offset", Vector3(0, 2, 0));
    SetField(*h, "_flyTime", 1.0f);
    SetField(*h, "_messageList", std::move(messages));
    SetField(*h, "_onHit", onHit);
    SetField(*h, "_textFeedback", TemplateRef(db.FindTemplate("Remark")));
    SetField(*h, "_chance", chance);
    g->SetActive(true);
    return h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.1);
  }
  SimpleEvent* onHit = nullptr;

  // Declared before db, so the runtime exists before the constructor body creates objects and is
  // destroyed after the database.
  Runtime rt;
  AssetDatabase db;
  Transform* body = nullptr;
};

TEST_F(FeedbackTextTest, AScoreShowsItsDigitsAtTheOffsetFromTheTarget) {
  ScoreFeedbackHandler* h = Handler(1);
  h->PlayFeedback(25);
  h->PlayFeedback(1250);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);  // one text per scoring hit, alive at once
  EXPECT_EQ(texts[0]->text()->text(), "25");
  EXPECT_EQ(texts[1]->text()->text(), "1250");
  EXPECT_EQ(texts[0]->transform()->position(), Vector3(1, 3, 3));
  EXPECT_EQ(texts[0]->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(texts[0]->transform()->parent(), nullptr);

  // The template's animation ends it.
  texts[0]->OnComplete();
  // Only the first text was completed, so the second one must still be there.
  rt.Frame(0.1);
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(FeedbackTextTest, TheFollowRunsOnRealTimeDuringSlowMotion) {
  Time::SetTimeScale(0.2f);
  ScoreFeedbackHandler* h = Handler(0.5f);
  h->PlayFeedback(10);
  RichTextFeedback* text = Texts().at(0);
  for (int i = 1; i <= 5; ++i) {  // 0.5 s of real time, 0.1 s of game time
    body->setPosition({static_cast<float>(i), 0, 0});
    rt.Frame(0.1);
    EXPECT_EQ(text->transform()->position(), Vector3(static_cast<float>(i), 1, 0)) << "frame " << i;
  }
  body->setPosition({9, 0, 0});
  rt.Frame(0.1);
  rt.Frame(0.1);
  // The last followed position is x = 5 plus the offset. On game time only 0.1 s of the 0.5 s
  // would have passed, and the text would have gone on to x = 9.
  EXPECT_EQ(text->transform()->position(), Vector3(5, 1, 0));  // stopped while the body moves on
}

TEST_F(FeedbackTextTest, AMissingTemplateOrTargetShowsNothing) {
  ScoreFeedbackHandler* h = Handler(1, "NoSuchTemplate");
  h->PlayFeedback(5);
  EXPECT_TRUE(Texts().empty());
  // This handler has a valid template, so only the empty target can keep the text from showing.
  ScoreFeedbackHandler* untargeted = Handler(1);
  SetField(*untargeted, "_target", Handle<Transform>());
  untargeted->PlayFeedback(5);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FeedbackTextTest, ARemarkComesAfterTheHitFreeFlightTimeWhenTheChanceAllows) {
  FlyTextHandler* h = Remarks(1);
  EventManager::Raise(LevelStarted_Event{});
  Frames(9);
  EXPECT_TRUE(Texts<TextFeedback>().empty());
  // Now 1.1 s after the level start, past the 1 s flight time.
  Frames(2);
  auto remarks = Texts<TextFeedback>();
  ASSERT_EQ(remarks.size(), 1u);
  std::string said = remarks[0]->text()->text();
  EXPECT_TRUE(said == "Boring!" || said == "Hit something!") << said;
  // It follows the body for 5 s of real time, whatever the time scale.
  Time::SetTimeScale(0.1f);
  body->setPosition({4, 0, 0});
  Frames(1);
  EXPECT_EQ(remarks[0]->transform()->position(), Vector3(4, 2, 0));
  // With the frame before, this makes 5.1 s of real time but only 0.51 s of game time, so a follow
  // on game time would still be running when the body moves to x = 8.
  Frames(50);
  body->setPosition({8, 0, 0});
  Frames(1);
  EXPECT_EQ(remarks[0]->transform()->position(), Vector3(4, 2, 0));
  EXPECT_FALSE(h->delayRoutine().IsRunning());
}

TEST_F(FeedbackTextTest, AnObstacleHitOrAZeroChanceMeansNoRemarkForTheFlight) {
  Remarks(1);
  EventManager::Raise(LevelStarted_Event{});
  Frames(9);
  onHit->Invoke();  // one frame before it is due
  // Three more seconds, far past the moment the remark was due, show that the hit cancelled it and
  // did not just delay it.
  Frames(30);
  EXPECT_TRUE(Texts<TextFeedback>().empty());

  // With chance 0 only an exact draw of 0 would show one.
  for (GameObject* g : rt.activeScene().rootObjects())
    if (g->name() == "FlyText") g->SetActive(false);
  Remarks(0);
  // Each flight lasts 1.1 s, long enough for its remark to come due before the next level start.
  // The earlier handler was deactivated because its chance of 1 would show a remark here.
  for (int flight = 0; flight < 20; ++flight) {
    EventManager::Raise(LevelStarted_Event{});
    Frames(11);
  }
  EXPECT_TRUE(Texts<TextFeedback>().empty());
}

TEST_F(FeedbackTextTest, AnEmptyRemarkListShowsNothing) {
  FlyTextHandler* h = Remarks(1, {});
  // Has to exist before the call below so that it captures the message.
  LogCapture log;
  // Called directly, so the test needs no level start and no wait.
  h->ShowMessage();
  EXPECT_TRUE(Texts<TextFeedback>().empty());
  EXPECT_TRUE(log.Contains("_messageList is empty"));
}

}  // namespace
