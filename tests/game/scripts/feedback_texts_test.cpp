/*
 * Drives the score feedback handler through a live runtime and checks the texts it spawns in the
 * scene. The fixture keeps a one-template asset database in memory and a target body; each test
 * builds a handler wired to both, plays a score, and reads the resulting texts back from the
 * scene's root objects. Tests that involve time step the runtime by hand with fixed frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Utils/ScoreFeedbackHandler.h"
#include "tests/game/core/support/SetField.h"

using namespace engine;
using ov_thudder::Scripts::Gameplay::RichTextFeedback;
using ov_thudder::Scripts::Utils::ScoreFeedbackHandler;
using testsupport::SetField;

namespace {

// The "_text" field refers to the WorldText beside it by its "id", so the two "label" strings must
// stay equal.
const char* kScoreText = R"({"name": "ScoreText", "components": [
  {"type": "WorldText", "id": "label"},
  {"type": "RichTextFeedback", "fields": {"_text": "label"}}]})";

class FeedbackTextTest : public ::testing::Test {
 protected:
  FeedbackTextTest() : db(ContentSource::Memory({{"templates/ScoreText.json", kScoreText}})) {
    body = GameObject::Create("Body")->transform();
    body->setPosition({1, 2, 3});
  }

  ScoreFeedbackHandler* Handler(float followDuration, const char* templateName = "ScoreText") {
    auto* h = GameObject::Create("ScoreFeedback")->AddComponent<ScoreFeedbackHandler>();
    SetField(*h, "_target", Handle<Transform>(body));
    SetField(*h, "_offset", Vector3(0, 1, 0));
    SetField(*h, "_scoreFeedbackTemplate", TemplateRef(db.FindTemplate(templateName)));
    SetField(*h, "_followDuration", followDuration);
    return h;
  }
  // Looks at root objects only, and leaves out those already marked for destruction even if they
  // are still in the scene.
  std::vector<RichTextFeedback*> Texts() {
    std::vector<RichTextFeedback*> r;
    for (GameObject* g : rt.activeScene().rootObjects())
      if (auto* t = g->GetComponent<RichTextFeedback>(); t && !g->destroyRequested()) r.push_back(t);
    return r;
  }

  // Members are built in declaration order, so the runtime exists before the database is loaded
  // and before the constructor body creates the target object.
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
  // Body (1, 2, 3) plus offset (0, 1, 0).
  EXPECT_EQ(texts[0]->transform()->position(), Vector3(1, 3, 3));
  EXPECT_EQ(texts[0]->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(texts[0]->transform()->parent(), nullptr);

  // The template's animation ends it.
  texts[0]->OnComplete();
  rt.Frame(0.1);
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(FeedbackTextTest, TheFollowRunsOnRealTimeDuringSlowMotion) {
  Time::SetTimeScale(0.2f);
  ScoreFeedbackHandler* h = Handler(0.5f);
  h->PlayFeedback(10);
  // at() throws if no text was spawned, where [] would be undefined behaviour.
  RichTextFeedback* text = Texts().at(0);
  for (int i = 1; i <= 5; ++i) {  // 0.5 s of real time, 0.1 s of game time
    body->setPosition({static_cast<float>(i), 0, 0});
    rt.Frame(0.1);
    EXPECT_EQ(text->transform()->position(), Vector3(static_cast<float>(i), 1, 0)) << "frame " << i;
  }
  body->setPosition({9, 0, 0});
  // These frames bring real time to 0.7 s, past the 0.5 s follow. Scaled time would be only 0.14
  // s, so a follow running on it would still be active and reach (9, 1, 0).
  rt.Frame(0.1);
  rt.Frame(0.1);
  EXPECT_EQ(text->transform()->position(), Vector3(5, 1, 0));  // stopped while the body moves on
}

TEST_F(FeedbackTextTest, AMissingTemplateOrTargetShowsNothing) {
  ScoreFeedbackHandler* h = Handler(1, "NoSuchTemplate");
  h->PlayFeedback(5);
  EXPECT_TRUE(Texts().empty());
  // The template is valid this time, so the empty target alone must stop the text.
  ScoreFeedbackHandler* untargeted = Handler(1);
  SetField(*untargeted, "_target", Handle<Transform>());
  untargeted->PlayFeedback(5);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
