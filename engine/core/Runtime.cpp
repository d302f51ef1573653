/*
 * Drives the engine's frame and the lifecycle of components, scenes, assets and services. Activate
 * and Deactivate keep a list of components that receive frame calls, and Frame walks it by index
 * while hooks may change it: new entries go at the end and removed ones become null until
 * CompactLive closes the gaps. Starts and destructions are queued as object ids rather than
 * pointers, so an object that dies while waiting is simply skipped. Runtimes form a chain through
 * _previous, with the current one in g_current.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
// Rounds of destructions asked for by OnDisable and OnDestroy taken in one end of frame.
constexpr int kDestroyRounds = 64;
}  // namespace

Runtime::Runtime() : _previous(g_current) {
  g_current = this;
  _scenes.push_back(std::make_unique<Scene>("Main"));
  _activeScene = _scenes.back().get();
}

Runtime::~Runtime() {
  // This runtime becomes current while it is torn down, so hooks that call Runtime::Current()
  // reach it and not one nested inside it.
  Runtime* outer = g_current;
  g_current = this;
  // Scenes first (their components may still use assets and services), then assets, then
  // services in reverse order of creation. The scene going is the active one meanwhile, so
  // that objects made by its OnDestroy hooks land in it and go with it.
  while (!_scenes.empty()) {
    _activeScene = _scenes.back().get();
    _scenes.back()->DestroyAll();
    _scenes.pop_back();
  }
  _activeScene = nullptr;
  UnloadAssets();
  // These are raw pointers into _services, so they are dropped before the services they point to.
  _ordered.clear();
  while (!_services.empty()) _services.pop_back();
  // Runtimes nest; one that goes out of turn is unlinked, so that the runtime made after it
  // does not fall back to it later.
  for (Runtime* r = outer; r && r != this; r = r->_previous)
    if (r->_previous == this) r->_previous = _previous;
  g_current = outer == this ? _previous : outer;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    std::fputs("engine: no runtime exists; create an engine::Runtime first\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

Scene& Runtime::CreateScene(std::string name) {
  _scenes.push_back(std::make_unique<Scene>(std::move(name)));
  return *_scenes.back();
}

void Runtime::UnloadScene(Scene& s) {
  s.DestroyAll();
  // Looked up only after DestroyAll, because its hooks may create scenes and so move the vector's
  // storage.
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& p) { return p.get() == &s; });
  if (it == _scenes.end()) return;
  // Keeps the scene alive until the function returns, after it has left the list and another scene
  // has become active.
  std::unique_ptr<Scene> owned = std::move(*it);
  _scenes.erase(it);
  if (_activeScene == &s) {
    if (_scenes.empty()) _scenes.push_back(std::make_unique<Scene>("Main"));
    _activeScene = _scenes.front().get();
  }
}

bool Runtime::DontDestroyOnLoad(GameObject* g) {
  if (!g || !g->scene() || g->transform()->parent()) return false;
  Scene* persistent = nullptr;
  for (auto& s : _scenes)
    if (s->name() == "DontDestroyOnLoad") persistent = s.get();
  // Creating a scene may move the vector's storage but not the scenes themselves, so g->scene()
  // stays valid.
  if (!persistent) persistent = &CreateScene("DontDestroyOnLoad");
  if (g->scene() == persistent) return true;
  g->scene()->RemoveRoot(g);
  persistent->AddRoot(g);
  g->SetSceneRecursive(persistent);
  return true;
}

void Runtime::AddAssetImpl(std::unique_ptr<DataAsset> a) {
  DataAsset* raw = a.get();
  // The asset is listed before OnEnable runs, so the hook can already find it by name.
  _assets.push_back(std::move(a));
  raw->OnEnable();
}

DataAsset* Runtime::FindAsset(const std::string& name) const {
  for (auto& a : _assets)
    if (a->name() == name) return a.get();
  return nullptr;
}

void Runtime::UnloadAssets() {
  // Every asset is disabled before the first is deleted, so an OnDisable can still use the other
  // assets.
  for (size_t i = _assets.size(); i-- > 0;) _assets[i]->OnDisable();
  while (!_assets.empty()) _assets.pop_back();
}

void Runtime::AddService(std::type_index type, std::unique_ptr<FrameService> s) {
  _services.push_back({type, std::move(s)});
  _orderDirty = true;
}

const std::vector<FrameService*>& Runtime::OrderedServices() {
  if (_orderDirty) {
    _ordered.clear();
    for (auto& e : _services) _ordered.push_back(e.service.get());
    // A stable sort keeps services with equal order() in the order they were created.
    std::stable_sort(_ordered.begin(), _ordered.end(),
                     [](const FrameService* a, const FrameService* b) { return a->order() < b->order(); });
    _orderDirty = false;
  }
  return _ordered;
}

template <class F>
void Runtime::WalkServices(F&& call) {
  // OrderedServices rebuilds this same vector in place, so the reference shows the new order after
  // a service is added.
  const std::vector<FrameService*>& ordered = OrderedServices();
  for (size_t i = 0; i < ordered.size(); ++i) {
    FrameService* running = ordered[i];
    call(*running);
    if (_orderDirty) {  // the call created a service: go on after `running` in the new order
      OrderedServices();
      // With orders 10 and 20, suppose the service at 20 creates one at 5. The running service
      // moves from index 1 to 2 and the walk goes on after it, leaving the new one for the next
      // walk. A new one at 30 would be called next.
      i = static_cast<size_t>(std::find(ordered.begin(), ordered.end(), running) - ordered.begin());
      ENGINE_ASSERT(i < ordered.size(), "a service stays while the services are walked");
    }
  }
}

void Runtime::Awaken(Component* c) {
  if (c->_awoken) return;
  // Set before the call, so a nested Awaken during Awake() does not run it twice.
  c->_awoken = true;
  c->Awake();
}

void Runtime::Activate(Component* c) {
  if (c->_live || !c->_enabled || c->_destroying) return;
  // Marked live before OnEnable, so a nested Activate returns at once and a Deactivate from inside
  // the hook takes effect.
  c->_live = true;
  if (c->_receivesFrameCalls) {
    ENGINE_ASSERT(c->_liveIndex < 0, "a component joins the live list once");
    c->_liveIndex = static_cast<int32_t>(_live.size());
    _live.push_back(c);
    if (!c->_started) _pendingStart.push_back(c->id());
  }
  c->OnEnable();
}

void Runtime::Deactivate(Component* c) {
  if (!c->_live) return;
  c->_live = false;
  if (c->_liveIndex >= 0) {
    ENGINE_ASSERT(static_cast<size_t>(c->_liveIndex) < _live.size() && _live[static_cast<size_t>(c->_liveIndex)] == c,
                  "a live component's index names its place in the live list");
    // The slot is emptied rather than erased, so loops walking the list by index neither skip nor
    // repeat a component.
    _live[static_cast<size_t>(c->_liveIndex)] = nullptr;
    ++_liveHoles;
    c->_liveIndex = -1;
  }
  ++c->_disableCount;
  c->OnDisable();
}

void Runtime::RunPendingStarts() {
  // The size is read again on each turn, so components activated by a Start() are started in this
  // same pass.
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Find(_pendingStart[i]));
    // A component switched off and on before its start is queued twice, and _started stops the
    // second call. One that is off now is dropped here, and Activate queues it again later.
    if (c && c->_live && !c->_started) {
      c->_started = true;
      c->Start();
    }
  }
  _pendingStart.clear();
}

void Runtime::Enter(Phase next) {
  // Phases may be skipped but not repeated or taken backwards; only EndFrame returns to Idle.
  ENGINE_ASSERT(next > _phase, "the steps of a frame run in their order, each once");
  _phase = next;
}

void Runtime::Frame(double realStep) {
  ENGINE_ASSERT(_phase == Phase::Idle, "a frame does not start inside another");
  // Back to idle however the frame ends: an exception thrown out of a hook leaves the
  // runtime ready for the next frame.
  struct EndFrame {
    Phase& phase;
    ~EndFrame() { phase = Phase::Idle; }
  } endFrame{_phase};
  if (!std::isfinite(realStep) || realStep < 0) realStep = 0;
  TimeState& t = _time;
  // realtime takes the whole step while unscaledTime adds the capped one, so the two drift apart
  // after a long stall.
  t.realtime += realStep;
  t.unscaledDeltaTime = static_cast<float>(std::min<double>(realStep, t.maximumDeltaTime));
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  ++t.frameCount;

  Enter(Phase::Input);
  WalkServices([](FrameService& s) { s.DeliverInput(); });
  Enter(Phase::Start);
  RunPendingStarts();

  Enter(Phase::Fixed);
  t.fixedAccumulator += t.deltaTime;
  // The small tolerance lets a step run when rounding leaves the accumulator just short of it.
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and about 0.01 carries over to
  // the next frame.
  while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
    float step = t.fixedDeltaTime;
    t.inFixedStep = true;
    // The count is taken up front, so components activated during the loop are left out. They also
    // lack _started, so they get no frame calls until the next frame's Start phase.
    for (size_t i = 0, n = _live.size(); i < n; ++i)
      if (Component* c = _live[i]; c && c->_started) c->FixedUpdate();
    WalkServices([step](FrameService& s) { s.FixedStep(step); });
    t.inFixedStep = false;
    t.fixedAccumulator -= step;
  }

  Enter(Phase::Update);
  for (size_t i = 0, n = _live.size(); i < n; ++i)
    if (Component* c = _live[i]; c && c->_started) c->Update();
  WalkServices([](FrameService& s) { s.AfterUpdate(); });
  for (size_t i = 0, n = _live.size(); i < n; ++i)
    if (Component* c = _live[i]; c && c->_started) c->LateUpdate();

  Enter(Phase::EndOfFrame);
  if (!_timedDestroys.empty()) {
    // Handled before ProcessDestroys, so objects that have come due go in this same frame.
    // Clearing the id marks the entry for the erase below.
    for (auto& d : _timedDestroys)
      if (d.dueTime <= t.time) {
        Object::Destroy(Object::Find(d.id));
        d.id = {};
      }
    std::erase_if(_timedDestroys, [](const TimedDestroy& d) { return d.id.generation == 0; });
  }
  ProcessDestroys();
  // Runs after the destructions, which leave holes of their own, and outside the loops that walk
  // the list by index.
  CompactLive();
  WalkServices([](FrameService& s) { s.EndOfFrame(); });
}

void Runtime::QueueDestroy(Object* obj) { _destroyQueue.push_back(obj->id()); }

void Runtime::QueueDestroy(Object* obj, float delaySeconds) {
  // Measured in game time: a delay of 2 asked for at time 3 comes due in the first frame whose
  // time reaches 5, and a time scale of 0 holds it back.
  _timedDestroys.push_back({obj->id(), _time.time + delaySeconds});
}

void Runtime::ProcessDestroys() {
  // Destructions asked for by OnDisable or OnDestroy run in the same pass, a bounded number
  // of rounds deep.
  for (int round = 0; round < kDestroyRounds && !_destroyQueue.empty(); ++round) {
    // Swapping lets hooks add to _destroyQueue while the batch is walked; their requests form the
    // next round.
    _destroyBatch.swap(_destroyQueue);
    for (ObjectId id : _destroyBatch)
      if (Object* o = Object::Find(id)) o->ExecuteDestroy();
    _destroyBatch.clear();
  }
  // What is still queued (destructions asking for more, round after round) waits for the next frame.
  if (!_destroyQueue.empty())
    PlatformLog::Warning("Runtime: destructions were still being asked for after " + std::to_string(kDestroyRounds) +
                         " rounds at the end of the frame; the " + std::to_string(_destroyQueue.size()) +
                         " left wait for the next frame");
}

void Runtime::CompactLive() {
  if (_liveHoles == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < _live.size(); ++r) {
    if (Component* c = _live[r]) {
      // The order is kept and each index follows its component: A, null, C becomes A, C, and C's
      // index goes from 2 to 1.
      c->_liveIndex = static_cast<int32_t>(w);
      _live[w++] = c;
    }
  }
  ENGINE_ASSERT(_live.size() - w == _liveHoles, "every hole in the live list was counted");
  _live.resize(w);
  _liveHoles = 0;
}

void Runtime::SetPaused(bool paused) {
  _paused = paused;
  for (size_t i = 0, n = _live.size(); i < n; ++i)
    if (Component* c = _live[i]) c->OnApplicationPause(paused);
}

void Runtime::Quit() {
  // Only records the request and tells the components; Frame does not read the flag, so whoever
  // calls Frame has to check quitRequested().
  _quitRequested = true;
  for (size_t i = 0, n = _live.size(); i < n; ++i)
    if (Component* c = _live[i]) c->OnApplicationQuit();
}

// An inactive object hides its whole subtree but does not stop the walk, hence true. A false from
// fn passes up through every level and ends it.
bool Runtime::VisitLive(GameObject* g, void* ctx, bool (*fn)(void*, Component*)) {
  if (!g->activeSelf()) return true;
  for (auto& c : g->components())
    if (c->isActiveAndEnabled() && !fn(ctx, c.get())) return false;
  for (Transform* child : g->transform()->children())
    if (!VisitLive(child->gameObject(), ctx, fn)) return false;
  return true;
}

}  // namespace engine
