// Fuzz target: a content directory (FuzzInput.h's text form) checked by validate, then
// loaded into a runtime and run for a few frames. Faults are expected; crashes, sanitizer
// reports and hangs are the findings, and so is content that validates clean but does not
// load clean (validate checks everything loading checks).
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Nothing persists between inputs: the data directory cannot be created, so no save from
  // one input is read by the next.
  fuzz::RegisterTypes();
  static const bool once = [] {
    engine::PersistentData::SetOverride("/proc/thudder-fuzz-no-data-directory");
    return true;
  }();
  (void)once;
  auto files = fuzz::SplitFiles(fuzz::AsText(data, size));
  engine::LogCapture quiet;
  engine::Runtime runtime;

  engine::ValidationReport report;
  {
    engine::AssetDatabase checked(engine::ContentSource::Memory(files));
    report = engine::Validate(checked);
    for (const engine::DataError& f : report.faults) (void)f.ToString();
    (void)report.Summary();
  }

  engine::AssetDatabase live(engine::ContentSource::Memory(std::move(files)));
  live.setLogFaults(false);
  live.Load(runtime);
  if (report.clean() && !live.errors().empty()) {
    std::fprintf(stderr, "content validates clean but loads with a fault: %s\n", live.errors()[0].ToString().c_str());
    std::abort();
  }
  for (int frame = 0; frame < 3; ++frame) runtime.Frame(1.0 / 60.0);
  runtime.Quit();
  return 0;
}
