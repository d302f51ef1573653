// "Save clip"'s process: its progress lines, its end, and the reason it gives when it fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/ClipJob.h"

namespace {

// Polls the job to its end (the frames of the window, without the window).
void RunToEnd(thudder::ClipJob& job, std::vector<double>* progress = nullptr) {
  // The deadline keeps a hung child from blocking the test run; a job still running after it fails
  // the caller's checks. The steady clock ignores changes to the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!job.Poll() && std::chrono::steady_clock::now() < until) {
    if (progress) progress->push_back(job.progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(ClipJob, FollowsTheProgressAndTellsTheReasonOfAFailure) {
  struct Case {
    const char* script;
    bool ok;
    double progress;
    const char* reason;
  };
  // The first script reports 35% and then 100%, and ends at 1.0. The second stops at 20%, so
  // progress stays 0.2 and the reason is its last line without the "thudder: simulate: " prefix.
  // The third shell kills itself before printing, which leaves progress at 0 and calls for the
  // general reason.
  const Case cases[] = {
      {"echo 'thudder: simulate: clip 35%' >&2; sleep 0.2; echo 'thudder: simulate: clip 100%' >&2", true, 1.0, ""},
      {"echo 'thudder: simulate: clip 20%' >&2; echo \"thudder: simulate: --clip 'x.webm': cannot write\" >&2; exit 1",
       false, 0.2, "--clip 'x.webm': cannot write"},
      {"kill -9 $$", false, 0.0, "the clip's process stopped"},
  };
  for (const Case& c : cases) {
    thudder::ClipJob job;
    std::string error;
    ASSERT_TRUE(job.Start("/bin/sh", {"-c", c.script}, error)) << error;
    EXPECT_TRUE(job.running());
    RunToEnd(job);
    EXPECT_FALSE(job.running()) << c.script;
    EXPECT_EQ(job.ok(), c.ok) << c.script;
    EXPECT_DOUBLE_EQ(job.progress(), c.progress) << c.script;
    EXPECT_EQ(job.reason(), c.reason) << c.script;
  }
}

TEST(ClipJob, AnExecutableThatIsNotThereIsReported) {
  thudder::ClipJob job;
  std::string error;
  // A missing executable may show up at Start or only once the child exits, so either path passes
  // as long as the failure is reported.
  if (job.Start("/nonexistent/thudder", {}, error)) {
    // posix_spawn may report it only through the child's exit.
    RunToEnd(job);
    EXPECT_FALSE(job.ok());
  } else {
    EXPECT_NE(error.find("cannot start the clip"), std::string::npos) << error;
  }
}

TEST(ClipJob, ClipsGoToTheVideosFolderUnderANameOfDateLevelAndDistance) {
  const std::string name = thudder::ClipFileName("Daily 2027-01-04", 152);
  // A match at position 0 means the name starts with the prefix; the date between it and the level
  // is left unchecked because it varies.
  EXPECT_EQ(name.rfind("thudder-", 0), 0u) << name;
  EXPECT_NE(name.find("-Daily-2027-01-04-152m.webm"), std::string::npos) << name;
  ::setenv("XDG_VIDEOS_DIR", "/tmp/thudder-videos", 1);
  EXPECT_EQ(thudder::VideosDirectory(), "/tmp/thudder-videos");
  ::unsetenv("XDG_VIDEOS_DIR");
  // Without the variable only the last folder name is compared, since its parent depends on the
  // machine.
  EXPECT_EQ(thudder::VideosDirectory().filename(), "Videos");
}

}  // namespace
