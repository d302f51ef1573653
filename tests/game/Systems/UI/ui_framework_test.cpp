/*
 * Runs the UI state system without a window: states are activated, frames are stepped by hand, and
 * panels, buttons, popups and toasts are checked for where they end up. The fixture builds one
 * runtime with a system, two plain states, two pop-up states and a canvas, and the tests add their
 * own objects. Control passes from a state to the system's change event, which the panels follow,
 * while movement and fading advance as frames are run. Many objects are built inactive and
 * switched on once their data is set, since activation is where they register.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"
#include "game/Systems/Core/AssetListReferencer.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/UI/BoolVariableActivator.h"
#include "game/Systems/UI/ChangeStateOnEvent.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIBehaviour_Component.h"
#include "game/Systems/UI/UIBehaviour_Fader.h"
#include "game/Systems/UI/UIBehaviour_Generic.h"
#include "game/Systems/UI/UIMenuBehaviourFader.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UIStateButton.h"
#include "game/Systems/UI/UISubBehaviour.h"
#include "game/Systems/UI/UISubState.h"
#include "game/Systems/UI/UISystem.h"

using namespace engine;
using namespace Orvane::Systems::UI;

namespace {

// Gives the object a RectTransform in place of the default transform, which is what makes the
// static_cast of transform() in Panel valid.
GameObject* MakeRect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}

// The system and the states are handed to the runtime through unique_ptr, so the raw pointers kept
// here borrow from rt and must not be used after it is gone. No state is activated during set-up;
// a test activates the ones it needs.
class UiFramework : public ::testing::Test {
 protected:
  UiFramework() {
    Canvas::SetScreenSize({1080, 1920});
    sys = rt.AddAsset(std::make_unique<UISystem>());
    A = State("A");
    B = State("B");
    P = State("P", true);
    P2 = State("P2", true);
    std::vector<UIState*> seen;
    // Keeps each announced state in order, so tests can count announcements as well as read the
    // last one. Activating the current state announces it again, and such repeats are kept.
    sys->onStateChanged.Add(Delegate<UIState*>::Function([this](UIState* s) { fired.push_back(s); }));
    canvas = MakeRect("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
  }
  // The system has to be set here because tests call Activate() on the state alone, and the change
  // reaches the system through it. popUp decides whether the state is laid over the current one or
  // replaces it.
  UIState* State(const std::string& name, bool popUp = false) {
    auto s = std::make_unique<UIState>();
    s->setName(name);
    s->_system = sys;
    s->isPopUp = popUp;
    return rt.AddAsset(std::move(s));
  }
  // A panel 800 units high with a Content child, created inactive so data can be set first.
  UIBehaviour* Panel(const std::string& name, std::vector<UIState*> states, ScreenTransition t, float time) {
    GameObject* g = MakeRect(name, canvas->transform());
    g->SetActive(false);
    static_cast<RectTransform*>(g->transform())->setSizeDelta({600, 800});
    g->AddComponent<CanvasGroup>()->setAlpha(0);
    MakeRect("Content", g->transform());
    auto* p = g->AddComponent<UIBehaviour>();
    p->uiSystem = sys;
    p->activeStates = std::move(states);
    p->transition = t;
    p->time = time;
    g->SetActive(true);
    return p;
  }
  // Small steps let a tween be looked at partway: at the default 0.05 s, four frames are 0.2 s,
  // half of a 0.4 s transition.
  void Frames(int n, double step = 0.05) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }

  Runtime rt;
  UISystem* sys;
  UIState *A, *B, *P, *P2;
  std::vector<UIState*> fired;
  GameObject* canvas;
};

// One continuing sequence, not separate cases: each row starts from the current state, memorised
// state and lock that the row before left behind, so adding or reordering a row changes what later
// rows must expect. A pop-up memorises the state it covers, and a plain state asked for during a
// pop-up brings the memorised one back instead of itself.
TEST_F(UiFramework, StateMachineSequences) {
  UIState* L = State("L");
  struct Step {
    const char* what;
    std::function<void()> act;
    UIState* current;
    UIState* memorized;
    bool fires;
  };
  const Step steps[] = {
      {"initial", [&] { A->Activate(); }, A, nullptr, true},
      {"pop-up over A", [&] { P->Activate(); }, P, A, true},
      {"B while P: A comes back", [&] { B->Activate(); }, A, nullptr, true},
      {"B again: B", [&] { B->Activate(); }, B, nullptr, true},
      {"current again fires again", [&] { B->Activate(); }, B, nullptr, true},
      {"lock refuses others",
       [&] {
         // B is current when the lock for L is set, and setting it does not move the system to L;
         // it only makes the request for A fail.
         sys->LockStateFor(L);
         A->Activate();
       },
       B, nullptr, false},
      {"lock lets its state in", [&] { L->Activate(); }, L, nullptr, true},
      {"refused pop-up still memorises", [&] { P->Activate(); }, L, L, false},
      {"lifted: memorised comes back",
       [&] {
         // The refused pop-up has left L memorised, so with the lock gone the request for B is
         // spent on restoring L and clears the memory. L is announced even though it was already
         // current.
         sys->LockStateFor(nullptr);
         B->Activate();
       },
       L, nullptr, true},
      {"P1 then P2",
       [&] {
         // P covers L and memorises it, then P2 covers P and memorises that, so L is lost: one
         // state is remembered, not a stack. The next two requests for A therefore swap P and P2,
         // because a restored pop-up in turn memorises the one it replaces.
         P->Activate();
         P2->Activate();
       },
       P2, P, true},
      {"non-pop-up: P1 back, P2 remembered", [&] { A->Activate(); }, P, P2, true},
      {"non-pop-up: P2 back", [&] { A->Activate(); }, P2, P, true},
  };
  for (const Step& s : steps) {
    // Cleared per row, or a refused request would still find the announcements of earlier rows.
    fired.clear();
    s.act();
    SCOPED_TRACE(s.what);
    EXPECT_EQ(sys->CurrentState, s.current);
    EXPECT_EQ(sys->memorizedState(), s.memorized);
    EXPECT_EQ(!fired.empty(), s.fires);
    // A refused request leaves fired empty, so those rows have no last entry to compare.
    if (s.fires) {
      EXPECT_EQ(fired.back(), s.current);
    }
  }
}

// Covers re-entry into a state change: the nested Activate() runs its whole round of handlers
// before the outer round goes on, so the later handler sees B first and the outdated A last.
TEST_F(UiFramework, ChangeRequestedInsideAHandlerRunsFirst) {
  // The first handler turns A into B; the handlers after it still receive A, after B's firing.
  std::vector<std::string> order;
  // Drops the fixture's recorder, leaving the two handlers below, which are called in the order
  // they were added.
  sys->onStateChanged.Clear();
  sys->onStateChanged.Add(Delegate<UIState*>::Function([&](UIState* s) {
    order.push_back("first " + s->name());
    // The check for A ends the recursion. This handler is also called for B, and activating the
    // current state fires again, so an unconditional call would never return.
    if (s == A) B->Activate();
  }));
  sys->onStateChanged.Add(Delegate<UIState*>::Function([&](UIState* s) { order.push_back("second " + s->name()); }));
  A->Activate();
  EXPECT_EQ(order, (std::vector<std::string>{"first A", "first B", "second B", "second A"}));
  // The last value handed to a handler was A, yet the system is on B. A handler that needs the
  // present state has to read CurrentState rather than rely on its argument.
  EXPECT_EQ(sys->CurrentState, B);
}

TEST_F(UiFramework, InitializeWithoutAnAssetListStillCompletes) {
  // Without the scene's asset list nothing can be dropped; the system still announces
  // completion, so the boot sequence polling it goes on.
  auto* sub = rt.AddAsset(std::make_unique<UISubState>());
  GameObject* g = GameObject::Create("sub");
  // Inactive until the list is filled, so that sub is already in it when the behaviour registers
  // on activation.
  g->SetActive(false);
  auto* sb = g->AddComponent<UISubBehaviour>();
  sb->activeSubStates = {sub};
  g->SetActive(true);
  LogCapture log;
  sys->Initialize();
  EXPECT_TRUE(sys->IsInitialized());
  EXPECT_TRUE(log.Contains("has no AssetListReferencer"));
  // The registration made on activation is still there, which shows that Initialize dropped
  // nothing.
  EXPECT_TRUE(sub->Active());
}

TEST_F(UiFramework, SubStatesRegisterOnceAndFollowTheSelection) {
  auto* sub = rt.AddAsset(std::make_unique<UISubState>());
  sub->_system = sys;
  sub->OnEnable();  // added before _system was set: subscribe now
  auto* other = rt.AddAsset(std::make_unique<UISubState>());
  other->_system = sys;
  other->OnEnable();
  // With no behaviour registered the index is the largest int, which compares higher than a real
  // sibling index.
  EXPECT_EQ(sub->FirstActiveIndex(), 2147483647);
  EXPECT_FALSE(sub->Active());

  GameObject* parent = GameObject::Create("parent");
  // Takes sibling index 0, so the 1 expected further down cannot be mistaken for a default of
  // zero.
  GameObject::Create("first", parent->transform());
  GameObject* g = GameObject::Create("sub", parent->transform());
  g->SetActive(false);
  GameObject* content = GameObject::Create("content", g->transform());
  auto* sb = g->AddComponent<UISubBehaviour>();
  sb->content = content;
  // The same sub-state is listed twice, yet it must hold the behaviour once; otherwise the size
  // check below would read 2.
  sb->activeSubStates = {sub, sub};
  g->SetActive(true);
  EXPECT_EQ(sub->subBehaviours.size(), 1u);
  EXPECT_EQ(sub->FirstActiveIndex(), 1);

  sys->ChangeSubstate(other);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_FALSE(sb->isOpen);
  sys->ChangeSubstate(sub);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_TRUE(sb->isOpen);

  // Initialize drops the registrations of the sub-states the scene lists.
  GameObject::Create("assets")->AddComponent<Orvane::AssetListReferencer>()->assetList = {sub, A};
  // The list mixes a sub-state with the plain state A, so the clearing has to cope with entries of
  // another type.
  sys->Initialize();
  EXPECT_FALSE(sub->Active());
  EXPECT_TRUE(sys->IsInitialized());
  sys->Reset();
  EXPECT_FALSE(sys->IsInitialized());
  EXPECT_EQ(sys->CurrentState, nullptr);
}

// Panels compare the announced state with their activeStates. A change between two states a panel
// lists leaves it alone, and a pop-up opens its own panel without closing those underneath.
TEST_F(UiFramework, PanelsFollowStatesAcrossPopUps) {
  UIBehaviour* both = Panel("both", {A, B}, ScreenTransition::FromLeft, 0.2f);
  UIBehaviour* onlyB = Panel("onlyB", {B}, ScreenTransition::FromRight, 0.2f);
  UIBehaviour* pop = Panel("pop", {P}, ScreenTransition::Fade, 0.2f);
  rt.Frame(0.016);  // set-up at start

  A->Activate();
  EXPECT_TRUE(both->isOpen());
  EXPECT_EQ(both->currentActiveState, A);
  B->Activate();
  EXPECT_EQ(both->currentActiveState, A);  // open for A and B: untouched
  EXPECT_TRUE(onlyB->isOpen());
  P->Activate();
  EXPECT_TRUE(pop->isOpen());
  // P is not among this panel's activeStates; it stays open because P is a pop-up.
  EXPECT_TRUE(both->isOpen());
  EXPECT_TRUE(onlyB->isOpen());
  A->Activate();  // back to the memorised B
  EXPECT_EQ(sys->CurrentState, B);
  EXPECT_FALSE(pop->isOpen());
  EXPECT_TRUE(both->isOpen());
  EXPECT_TRUE(onlyB->isOpen());
}

// Each case gets new states and its own panel, looked at halfway and after the end of opening and
// of closing. While closed, the content is parked at the inactive point: 801 is one more than the
// height of 800 that Panel() sets, and the types without a direction park where FromLeft does.
TEST_F(UiFramework, TransitionsOverTime) {
  struct Case {
    ScreenTransition t;
    Vector3 inactive;
  };
  const Case cases[] = {{ScreenTransition::FromLeft, {-2048, 0, 0}},  {ScreenTransition::FromRight, {2048, 0, 0}},
                        {ScreenTransition::FromBottom, {0, -801, 0}}, {ScreenTransition::FromTop, {0, 801, 0}},
                        {ScreenTransition::Dissolve, {-2048, 0, 0}},  {ScreenTransition::Scale, {-2048, 0, 0}},
                        {ScreenTransition::Fade, {-2048, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.t));
    UIState* open = State("open");
    UIState* closed = State("closed");
    UIBehaviour* p = Panel("p", {open}, c.t, 0.4f);
    // The set-up that parks the content runs in the panel's first frame, so that frame has to come
    // before these checks.
    rt.Frame(0.01);
    Transform* content = p->content()->transform();
    auto* group = p->GetComponent<CanvasGroup>();
    EXPECT_EQ(p->inactivePoint(), c.inactive);
    EXPECT_EQ(content->localPosition(), c.inactive);

    open->Activate();
    Frames(4);  // 0.2 s: half of `time`
    bool slides = c.t != ScreenTransition::Fade;
    // Fade does not travel: its content sits at zero from the start of the opening and the alpha
    // alone changes. For FromLeft the midpoint is -2048 * 0.5 = -1024.
    Vector3 mid = slides ? c.inactive * 0.5f : Vector3::zero();
    EXPECT_NEAR((content->localPosition() - mid).magnitude(), 0, 1.0f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.01f);
    // Brings the total to 0.45 s, past the 0.4 s end, so the end values can be compared exactly.
    Frames(5);
    EXPECT_EQ(content->localPosition(), Vector3::zero());
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    // The panel does not list this state, so activating it closes the panel.
    closed->Activate();
    Frames(4);
    // Fade skips the travel on closing too: halfway through, its content is already back at the
    // inactive point.
    EXPECT_NEAR((content->localPosition() - (slides ? c.inactive * 0.5f : c.inactive)).magnitude(), 0, 1.0f);
    if (c.t == ScreenTransition::Dissolve) {
      // Halfway through an out-quad, 0.75 of the way is done, leaving 1 - 0.75 = 0.25, where the
      // opening stood at 0.5.
      EXPECT_NEAR(group->alpha(), 0.25f, 0.01f);  // out-quad toward 0
    } else {
      // The other types keep full alpha while they close; it drops to 0 in the reset that comes
      // after `time`.
      EXPECT_FLOAT_EQ(group->alpha(), 1);
    }
    if (c.t == ScreenTransition::Scale) {
      EXPECT_NEAR(content->localScale().x, 0.5f, 0.01f);
    }
    Frames(5);
    EXPECT_EQ(content->localPosition(), c.inactive);
    EXPECT_FLOAT_EQ(group->alpha(), 0);  // the delayed reset

    if (c.t == ScreenTransition::Scale) {  // grows from 0 when opened again
      open->Activate();
      Frames(4);
      EXPECT_NEAR(content->localScale().x, 0.5f, 0.01f);
      Frames(5);
    }
    // The frame that follows completes the destruction, so this panel no longer reacts when the
    // next case activates its states.
    Object::Destroy(p->gameObject());
    rt.Frame(0.01);
  }
}

TEST_F(UiFramework, PopInFadersAndDelayedAlphaReset) {
  UIBehaviour* p = Panel("p", {A}, ScreenTransition::FromLeft, 0.2f);
  // Parts are gathered when the panel is activated, so it is switched off while the backdrop is
  // added and on again afterwards.
  p->gameObject()->SetActive(false);
  Transform* content = p->transform()->Find("Content");
  GameObject* pop1 = GameObject::Create("pop1", content);
  pop1->AddComponent<UIAnimateable>();
  GameObject* pop2 = GameObject::Create("pop2", content);
  pop2->AddComponent<UIAnimateable>();
  GameObject* back = MakeRect("backdrop", p->transform());
  auto* fader = back->AddComponent<UIBehaviour_Fader>();
  auto* img = back->AddComponent<Image>();
  img->setColor({0, 0, 0, 0});
  img->setRaycastTarget(false);
  auto* menuFader = back->AddComponent<UIMenuBehaviourFader>();
  menuFader->_darkAlpha = 0.8f;
  p->gameObject()->SetActive(true);
  // One entry, although the backdrop carries two fader components besides its image.
  EXPECT_EQ(p->comps.size(), 1u);
  rt.Frame(0.01);

  A->Activate();
  EXPECT_EQ(pop1->transform()->localScale(), Vector3::zero());
  // Switched on at the moment of opening, not at the end of the fade.
  EXPECT_TRUE(img->raycastTarget());
  rt.Frame(0.1);  // pop1 halfway, pop2 started 0.025 s later
  EXPECT_NEAR(pop1->transform()->localScale().x, 0.5f, 0.01f);
  // Growth lasts the panel's 0.2 s, so the later start gives (0.1 - 0.025) / 0.2 = 0.375.
  EXPECT_NEAR(pop2->transform()->localScale().x, 0.375f, 0.01f);
  EXPECT_TRUE(fader->isActive == false);  // the fader overrides without touching the flag
  Frames(8);
  EXPECT_EQ(pop2->transform()->localScale(), Vector3::one());
  EXPECT_FLOAT_EQ(img->color().a, 0.8f);  // the menu fader tweened last

  // Closing and reopening within `time`: the close's delayed reset still fires, the later
  // alpha tween of the opening ends at 1.
  B->Activate();
  // The close schedules its alpha reset 0.2 s ahead. Reopening after 0.1 s leaves it pending with
  // 0.1 s to go, so the 0.11 s frame below passes it.
  rt.Frame(0.1);
  A->Activate();
  rt.Frame(0.11);
  // The reset fired before the opening's tween took its start value (it runs first).
  EXPECT_LT(p->GetComponent<CanvasGroup>()->alpha(), 0.6f);
  Frames(4);
  EXPECT_FLOAT_EQ(p->GetComponent<CanvasGroup>()->alpha(), 1);
}

TEST_F(UiFramework, PopInListIsFixedAtFirstOpeningAndRestartsAuthoredAnimations) {
  UIBehaviour* p = Panel("p", {A}, ScreenTransition::FromLeft, 0.2f);
  Transform* content = p->transform()->Find("Content");
  GameObject* pop = MakeRect("pop", content);
  pop->AddComponent<UIAnimateable>();
  auto* anim = pop->AddComponent<TweenAnimation>();
  anim->animationType = TweenAnimationType::LocalMove;
  anim->endValue = {0, 10, 0};
  anim->relative = true;
  anim->duration = 0.1f;
  anim->autoPlay = false;
  GameObject* late = MakeRect("late", content);
  late->AddComponent<UIAnimateable>();
  // Inactive when the panel first opens, which keeps it out of the pop-in list for good.
  late->SetActive(false);
  rt.Frame(0.01);

  A->Activate();
  EXPECT_EQ(pop->transform()->localScale(), Vector3::zero());
  Frames(3);  // 0.15 s: still growing, the animation waits
  EXPECT_EQ(anim->plays(), 0);
  Frames(2);
  EXPECT_EQ(pop->transform()->localScale(), Vector3::one());
  EXPECT_EQ(anim->plays(), 1);  // restarted once grown in
  Frames(3);
  EXPECT_NEAR(pop->transform()->localPosition().y, 10, 1e-3f);

  // Activated after the first opening: never popped in.
  B->Activate();
  late->SetActive(true);
  Frames(5);
  A->Activate();
  // late is active by now yet keeps its full scale, while pop, from the fixed list, goes back to
  // zero and grows again.
  EXPECT_EQ(late->transform()->localScale(), Vector3::one());
  EXPECT_EQ(pop->transform()->localScale(), Vector3::zero());
  Frames(5);
  EXPECT_EQ(anim->plays(), 2);
  // A second play that began where the first ended would start at 10; a value below that shows the
  // move went back to its start.
  EXPECT_LT(pop->transform()->localPosition().y, 10);  // from its beginning again
  Frames(2);
  EXPECT_NEAR(pop->transform()->localPosition().y, 10, 1e-3f);
}

TEST_F(UiFramework, NestedPanelsShareTheInnerComponentsAndMarkedChildren) {
  UIBehaviour* outer = Panel("outer", {A}, ScreenTransition::FromLeft, 0.1f);
  outer->gameObject()->SetActive(false);
  GameObject* innerObject = MakeRect("inner", outer->transform()->Find("Content"));
  innerObject->AddComponent<CanvasGroup>();
  GameObject* innerContent = MakeRect("Content", innerObject->transform());
  // The outer panel is inactive at this point, so the inner one is not enabled before its system
  // and states are set.
  auto* inner = innerObject->AddComponent<UIBehaviour>();
  inner->uiSystem = sys;
  inner->activeStates = {B};
  auto* comp = innerContent->AddComponent<UIBehaviour_Component>();
  GameObject* marked = MakeRect("marked", innerContent->transform());
  marked->AddComponent<UIAnimateable>();
  outer->gameObject()->SetActive(true);
  rt.Frame(0.01);
  // Both panels count the same component: gathering goes through the whole subtree and does not
  // stop at a nested panel.
  EXPECT_EQ(outer->comps.size(), 1u);
  EXPECT_EQ(inner->comps.size(), 1u);

  A->Activate();  // only the outer panel opens, yet it drives the inner one's parts
  EXPECT_FALSE(inner->isOpen());
  EXPECT_TRUE(comp->isActive);
  EXPECT_EQ(marked->transform()->localScale(), Vector3::zero());
  Frames(3);
  EXPECT_EQ(marked->transform()->localScale(), Vector3::one());
}

TEST_F(UiFramework, PanelComponentDestroyedAfterGatheringIsSkipped) {
  UIBehaviour* p = Panel("p", {A}, ScreenTransition::FromLeft, 0.1f);
  GameObject* gone = MakeRect("gone", p->transform());
  gone->AddComponent<UIBehaviour_Component>();
  GameObject* kept = MakeRect("kept", p->transform());
  auto* keptComp = kept->AddComponent<UIBehaviour_Component>();
  p->gameObject()->SetActive(false);
  p->gameObject()->SetActive(true);  // gathers both
  ASSERT_EQ(p->comps.size(), 2u);
  // The panel gathered this component before it was destroyed. Opening and closing must pass over
  // it and still reach kept.
  Object::Destroy(gone);
  rt.Frame(0.01);

  A->Activate();
  EXPECT_TRUE(keptComp->isActive);
  B->Activate();
  EXPECT_FALSE(keptComp->isActive);
}

TEST_F(UiFramework, StateButtonsAndDelayedChanges) {
  GameObject* g = GameObject::Create("button");
  g->SetActive(false);
  Button* button = g->AddComponent<Button>();
  g->AddComponent<UIStateButton>()->_state = B;
  auto* ev = rt.AddAsset(std::make_unique<Orvane::Systems::Core::Events::SimpleEvent>());
  auto* cancel = rt.AddAsset(std::make_unique<Orvane::Systems::Core::Events::SimpleEvent>());
  auto* change = g->AddComponent<ChangeStateOnEvent>();
  change->_event = ev;
  change->_cancelEvent = cancel;
  change->_state = A;
  change->_delay = 0.5f;
  g->SetActive(true);

  button->Press();
  EXPECT_EQ(sys->CurrentState, B);

  ev->Invoke();
  Frames(6);     // 0.3 s
  ev->Invoke();  // restarts the wait
  Frames(6);
  // 0.6 s have passed since the first event, more than the 0.5 s delay, so still being on B shows
  // that the second event replaced the first wait. Five more frames bring that second wait to 0.55
  // s.
  EXPECT_EQ(sys->CurrentState, B);
  Frames(5);
  EXPECT_EQ(sys->CurrentState, A);

  B->Activate();
  ev->Invoke();
  // Drops the pending change; the 1 s that follows is twice the delay.
  cancel->Invoke();
  Frames(20);
  EXPECT_EQ(sys->CurrentState, B);

  // Deactivation stops the listening, not a pending change; destruction drops it.
  ev->Invoke();
  g->SetActive(false);
  Frames(11);
  EXPECT_EQ(sys->CurrentState, A);
  ev->Invoke();  // no longer listening
  B->Activate();
  Frames(11);
  EXPECT_EQ(sys->CurrentState, B);
  // Activation subscribes again, so a change is really pending when the object is destroyed.
  g->SetActive(true);
  ev->Invoke();
  Object::Destroy(g);
  Frames(11);
  EXPECT_EQ(sys->CurrentState, B);
}

TEST_F(UiFramework, GenericPopupButtonsAndClose) {
  A->Activate();
  GameObject* g = MakeRect("Popup", canvas->transform());
  g->SetActive(false);
  g->AddComponent<CanvasGroup>();
  GameObject* content = MakeRect("Content", g->transform());
  GameObject* row = MakeRect("Buttons", content->transform());
  GameObject* templ = MakeRect("ButtonTemplate", row->transform());
  templ->AddComponent<Image>();
  templ->AddComponent<Button>();
  MakeRect("Caption", templ->transform())->AddComponent<Text>();
  // The template stays inactive as child 0. Opening copies it and switches the copies on, so two
  // buttons make three children in the row.
  templ->SetActive(false);
  auto* popup = g->AddComponent<UIBehaviour_Generic>();
  popup->uiSystem = sys;
  popup->activeStates = {P};
  popup->transition = ScreenTransition::Scale;
  popup->time = 0.1f;
  // The popup's own fields and those of the panel get the same system and state, so entering P
  // through Open() also opens the panel.
  popup->_system = sys;
  popup->_state = P;
  popup->_title = MakeRect("Title", content->transform())->AddComponent<Text>();
  popup->_description = MakeRect("Description", content->transform())->AddComponent<Text>();
  popup->_button = templ->GetComponent<Button>();
  g->SetActive(true);
  rt.Frame(0.01);

  std::vector<std::string> ran;
  popup->Open("T", "D", {GenericButton("One", [&] { ran.emplace_back("one"); }), GenericButton("Two", [&] {
                           ran.emplace_back("two");
                           popup->Close();
                         })});
  EXPECT_EQ(sys->CurrentState, P);
  EXPECT_TRUE(popup->isOpen());
  ASSERT_EQ(row->transform()->childCount(), 3);
  EXPECT_EQ(row->transform()->GetChild(1)->GetComponentInChildren<Text>()->text(), "One");
  EXPECT_EQ(row->transform()->GetChild(2)->GetComponentInChildren<Text>()->text(), "Two");
  EXPECT_TRUE(row->transform()->GetChild(1)->gameObject()->activeSelf());

  // This callback does not close the popup, so the second button still exists for the next press.
  popup->buttons()[0]->Press();
  popup->buttons()[1]->Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(sys->CurrentState, A);
  EXPECT_FALSE(popup->isOpen());
  // The copies leave the row when a frame completes their destruction, so the row is counted after
  // one has run; the child left is the template.
  rt.Frame(0.01);
  EXPECT_EQ(row->transform()->childCount(), 1);

  popup->TestShort();
  EXPECT_EQ(popup->_title->text(), "Title srt");
  popup->buttons()[0]->Press();
  EXPECT_EQ(sys->CurrentState, A);

  // Opened twice: the second opening adds its button after the first and keeps A as the
  // state to return to, so one close still brings A back and removes every copy.
  popup->TestShort();
  popup->TestLong();
  EXPECT_EQ(popup->_title->text(), "Title 1 long");
  // No frame has run since the previous close, so a count of exactly two also shows that closing
  // empties buttons() at once.
  ASSERT_EQ(popup->buttons().size(), 2u);
  EXPECT_EQ(sys->CurrentState, P);
  popup->buttons()[1]->Press();
  EXPECT_EQ(sys->CurrentState, A);
  EXPECT_FALSE(popup->isOpen());
  rt.Frame(0.01);
  EXPECT_EQ(row->transform()->childCount(), 1);
}

TEST_F(UiFramework, ToastMovesAndFadesInGameTime) {
  AssetDatabase db(ContentSource::Memory(
      {{"templates/Toast.json", R"({"transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]})"}}));
  ASSERT_TRUE(db.LoadAssets(rt));
  GameObject* g = GameObject::Create("Message");
  g->SetActive(false);
  auto* m = g->AddComponent<Orvane::UI::Message::Message>();
  m->textTemplate = TemplateRef(db.FindTemplate("Toast"));
  m->direction = {0, 1, 0};
  m->movingSize = 100;
  m->startAlpha = 1;
  m->endAlpha = 0;
  // The singleton base's stored setting is part of the toast object's data.
  engine::Result<void> read = OverwriteFromJson(*m, R"({"dontDestroyOnLoad": true, "movingSize": 100})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(m->dontDestroyOnLoad);
  m->dontDestroyOnLoad = false;
  g->SetActive(true);

  // The toast runs on game time, so at half speed a text lasting 2 s needs 4 real seconds.
  Time::SetTimeScale(0.5f);
  LogCapture log;
  m->ShowMessage("Hello", 2);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Hello"}));
  ASSERT_EQ(g->transform()->childCount(), 1);
  Transform* toast = g->transform()->GetChild(0);
  EXPECT_EQ(toast->GetComponent<Text>()->text(), "Hello");
  for (int i = 0; i < 20; ++i) rt.Frame(0.1);  // 2 real s = 1 game s
  // Half of its 2 s life gives half of movingSize 100 along +y, and an alpha halfway from 1 to 0.
  EXPECT_NEAR(toast->position().y, 50, 0.5f);
  EXPECT_NEAR(toast->GetComponent<Text>()->color().a, 0.5f, 0.01f);
  for (int i = 0; i < 20; ++i) rt.Frame(0.1);
  // At its full time the toast is still there, drawn at its end position; it goes in a later step.
  ASSERT_EQ(g->transform()->childCount(), 1);
  EXPECT_NEAR(toast->position().y, 100, 0.5f);
  rt.Frame(0.1);
  rt.Frame(0.1);
  EXPECT_EQ(g->transform()->childCount(), 0);

  m->ShowMessage("Now", 0);  // drawn once at its end in this frame, gone in the next
  ASSERT_EQ(g->transform()->childCount(), 1);
  EXPECT_NEAR(g->transform()->GetChild(0)->position().y, 100, 0.5f);
  rt.Frame(0.1);
  EXPECT_EQ(g->transform()->childCount(), 0);

  m->ShowMessage("Never", -1);  // destroyed at its first step, never moved
  ASSERT_EQ(g->transform()->childCount(), 1);
  EXPECT_NEAR(g->transform()->GetChild(0)->position().y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(g->transform()->GetChild(0)->GetComponent<Text>()->color().a, 1);
  rt.Frame(0.1);
  EXPECT_EQ(g->transform()->childCount(), 0);
}

TEST_F(UiFramework, BoolVariableActivatorSwitchesAndReannounces) {
  using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  auto* flag = rt.AddAsset(std::make_unique<BoolVariable>());
  UIBehaviour* p = Panel("p", {A}, ScreenTransition::Fade, 0.1f);
  rt.Frame(0.01);
  A->Activate();
  GameObject* on = GameObject::Create("on", p->transform());
  GameObject* off = GameObject::Create("off", p->transform());
  GameObject* g = GameObject::Create("activator", p->transform());
  g->SetActive(false);
  auto* act = g->AddComponent<Orvane::Systems::Utility::BoolVariableActivator>();
  act->_variable = flag;
  act->_activeObjects = {on};
  act->_inactiveObjects = {off};
  g->SetActive(true);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());

  // Three writes follow, yet four announcements are expected, so the one caused by activation
  // arrives after this clear and not inside SetActive.
  fired.clear();
  flag->SetValue(true);
  flag->SetValue(false);
  flag->SetValue(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  rt.Frame(0.02);
  // The activator repeats the current state instead of changing it, which is why A stands in each
  // place.
  EXPECT_EQ(fired, (std::vector<UIState*>{A, A, A, A}));  // activation and three writes
}

}  // namespace
