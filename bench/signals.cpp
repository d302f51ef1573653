// Firing a list of 1, 10 and 100 handlers, side by side: our callback lists and event assets
// against sigc++ 3, Boost.Signals2 and the floor of a plain loop over std::function. Each
// handler is a member function of a live object adding to a counter. Every firing runs once
// in a process with one thread, then again with a second thread started (as audio and video
// decoding do), since reference counts and locks become atomic from then on; the runs with
// the thread are registered last so that the first ones really have the process alone.
// Also: adding and removing one handler, with allocations per operation.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sigc++/sigc++.h>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/Systems/Core/Events/IntEvent.h"
#include "support/bench_util.h"

namespace {

struct Counter : engine::Object {
  int hits = 0;
  void Hit(int v) { hits += v; }
};

// sigc++ forgets a slot when its object goes, as our lists skip a destroyed target.
struct SigcCounter : sigc::trackable {
  int hits = 0;
  void Hit(int v) { hits += v; }
};

struct PlainCounter {
  int hits = 0;
  void Hit(int v) { hits += v; }
};

void FireCallbackList(benchmark::State& state) {
  engine::Runtime rt;
  Counter target;
  engine::CallbackList<int> list;
  for (int i = 0; i < state.range(0); ++i) list.Add<&Counter::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] { list.Fire(1); });
  benchmark::DoNotOptimize(target.hits);
}

void FireEventAsset(benchmark::State& state) {
  engine::Runtime rt;
  Counter target;
  Orvane::Systems::Core::Events::IntEvent event;
  for (int i = 0; i < state.range(0); ++i) event.Subscribe<&Counter::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] { event.Invoke(1); });
  benchmark::DoNotOptimize(target.hits);
}

void FireSigc(benchmark::State& state) {
  SigcCounter target;
  sigc::signal<void(int)> signal;
  for (int i = 0; i < state.range(0); ++i) signal.connect(sigc::mem_fun(target, &SigcCounter::Hit));
  bench::MeasureWithAllocations(state, [&] { signal.emit(1); });
  benchmark::DoNotOptimize(target.hits);
}

void FireSignals2(benchmark::State& state) {
  PlainCounter target;
  boost::signals2::signal<void(int)> signal;
  for (int i = 0; i < state.range(0); ++i) signal.connect([&target](int v) { target.Hit(v); });
  bench::MeasureWithAllocations(state, [&] { signal(1); });
  benchmark::DoNotOptimize(target.hits);
}

void FireFunctionFloor(benchmark::State& state) {
  PlainCounter target;
  std::vector<std::function<void(int)>> handlers;
  for (int i = 0; i < state.range(0); ++i) handlers.emplace_back([&target](int v) { target.Hit(v); });
  bench::MeasureWithAllocations(state, [&] {
    for (const auto& h : handlers) h(1);
  });
  benchmark::DoNotOptimize(target.hits);
}

// One handler added to and removed from a list of ten.
void AddRemoveCallbackList(benchmark::State& state) {
  engine::Runtime rt;
  Counter target, other;
  engine::CallbackList<int> list;
  for (int i = 0; i < 10; ++i) list.Add<&Counter::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] {
    list.Add<&Counter::Hit>(&other);
    list.Remove<&Counter::Hit>(&other);
  });
}

void AddRemoveSigc(benchmark::State& state) {
  SigcCounter target, other;
  sigc::signal<void(int)> signal;
  for (int i = 0; i < 10; ++i) signal.connect(sigc::mem_fun(target, &SigcCounter::Hit));
  bench::MeasureWithAllocations(state, [&] { signal.connect(sigc::mem_fun(other, &SigcCounter::Hit)).disconnect(); });
}

// A thread that waits for the end of the process, started by the first run that asks for it.
class OtherThread {
 public:
  static void Start() { static OtherThread instance; }

 private:
  OtherThread() : _thread([this] {
    std::unique_lock lock(_mutex);
    _wake.wait(lock, [this] { return _stop; });
  }) {}
  ~OtherThread() {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_one();
    _thread.join();
  }
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stop = false;
  std::thread _thread;
};

void Register(const std::string& name, void (*run)(benchmark::State&), bool sizes, bool withThread) {
  std::string full = name + (withThread ? "/other_thread" : "/one_thread");
  auto* b = benchmark::RegisterBenchmark(full.c_str(), [run, withThread](benchmark::State& state) {
    if (withThread) OtherThread::Start();
    run(state);
  });
  if (sizes) b->Arg(1)->Arg(10)->Arg(100);
}

}  // namespace

// As THUDDER_BENCHMARK_MAIN(), with the runs registered here in their order.
int main(int argc, char** argv) {
  RegisterGameTypes();
  RegisterEngineTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (bool withThread : {false, true}) {
    Register("Fire/CallbackList", FireCallbackList, true, withThread);
    Register("Fire/EventAsset", FireEventAsset, true, withThread);
    Register("Fire/sigc++3", FireSigc, true, withThread);
    Register("Fire/Signals2", FireSignals2, true, withThread);
    Register("Fire/FunctionFloor", FireFunctionFloor, true, withThread);
    Register("AddRemove/CallbackList", AddRemoveCallbackList, false, withThread);
    Register("AddRemove/sigc++3", AddRemoveSigc, false, withThread);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
