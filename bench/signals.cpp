// Firing a list of 1, 10 and 100 handlers, side by side: our callback lists and event assets
// against sigc++ 3, Boost.Signals2 and the floor of a plain loop over std::function. Every
// case does the same work per handler: one indirect call, to code that adds the argument to
// a counter of a live target object (`hits += v`, the only store), the counter alone on its
// cache line of a heap-allocated target. The cases differ only in how they reach that call:
//   CallbackList  Fire(1): the list's liveness test of each entry's target, then its call.
//   EventAsset    IntEvent::Invoke(1): the same list inside an event asset.
//   sigc++3       signal.emit(1) over mem_fun slots of sigc::trackable targets (which forget
//                 a slot when its target goes, as our lists skip a destroyed one).
//   Signals2      signal(1) over lambdas calling the target.
//   FunctionFloor a range-for over std::vector<std::function<void(int)>> of lambdas calling
//                 the target: no liveness test and no snapshot. The vector is known to the
//                 code it calls, as any list is, so each firing reads where its entries are.
// Every firing runs once in a process with one thread, then again with a second thread
// started (as audio and video decoding do), since reference counts and locks become atomic
// from then on; the runs with the thread are registered last so that the first ones really
// have the process alone. Also: adding and removing one handler, with allocations per
// operation. scripts/bench-signals runs it pinned, repeated and interleaved, and prints the
// medians side by side.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/Systems/Core/Events/IntEvent.h"
#include "support/bench_util.h"

namespace {

// The targets. Each counter sits alone on a cache line, so that no case's counter shares a
// line (and its store) with what the firing reads.
struct Counter : engine::Object {
  alignas(64) int hits = 0;
  void Hit(int v) { hits += v; }
};

struct SigcCounter : sigc::trackable {
  alignas(64) int hits = 0;
  void Hit(int v) { hits += v; }
};

struct PlainCounter {
  alignas(64) int hits = 0;
  void Hit(int v) { hits += v; }
};

void FireCallbackList(benchmark::State& state) {
  engine::Runtime rt;
  auto target = std::make_unique<Counter>();
  engine::CallbackList<int> list;
  for (int i = 0; i < state.range(0); ++i) list.Add<&Counter::Hit>(target.get());
  bench::MeasureWithAllocations(state, [&] { list.Fire(1); });
  benchmark::DoNotOptimize(target->hits);
}

void FireEventAsset(benchmark::State& state) {
  engine::Runtime rt;
  auto target = std::make_unique<Counter>();
  Orvane::Systems::Core::Events::IntEvent event;
  for (int i = 0; i < state.range(0); ++i) event.Subscribe<&Counter::Hit>(target.get());
  bench::MeasureWithAllocations(state, [&] { event.Invoke(1); });
  benchmark::DoNotOptimize(target->hits);
}

void FireSigc(benchmark::State& state) {
  auto target = std::make_unique<SigcCounter>();
  sigc::signal<void(int)> signal;
  for (int i = 0; i < state.range(0); ++i) signal.connect(sigc::mem_fun(*target, &SigcCounter::Hit));
  bench::MeasureWithAllocations(state, [&] { signal.emit(1); });
  benchmark::DoNotOptimize(target->hits);
}

void FireSignals2(benchmark::State& state) {
  auto target = std::make_unique<PlainCounter>();
  boost::signals2::signal<void(int)> signal;
  for (int i = 0; i < state.range(0); ++i) signal.connect([t = target.get()](int v) { t->Hit(v); });
  bench::MeasureWithAllocations(state, [&] { signal(1); });
  benchmark::DoNotOptimize(target->hits);
}

void FireFunctionFloor(benchmark::State& state) {
  auto target = std::make_unique<PlainCounter>();
  std::vector<std::function<void(int)>> handlers;
  for (int i = 0; i < state.range(0); ++i) handlers.emplace_back([t = target.get()](int v) { t->Hit(v); });
  // Known to the code it calls, as every list is: the compiler may no longer keep the
  // entries' bounds in registers from one firing to the next.
  benchmark::DoNotOptimize(&handlers);
  bench::MeasureWithAllocations(state, [&] {
    for (const auto& h : handlers) h(1);
  });
  benchmark::DoNotOptimize(target->hits);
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
  OtherThread()
      : _thread([this] {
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
