#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/storage/FileIO.h"
#include "engine/storage/storage_test_support.h"

using engine::FileIO;
using storage_test::TempDataDir;

namespace {

// Clears the interrupt hook even when a test fails midway.
struct ScopedInterrupt {
  explicit ScopedInterrupt(FileIO::WriteStage stop) {
    FileIO::SetInterruptHookForTesting([stop](FileIO::WriteStage s) { return s != stop; });
  }
  ~ScopedInterrupt() { FileIO::SetInterruptHookForTesting({}); }
};

TEST(FileIO, WriteAtomicCreatesAndReplacesWholeContent) {
  TempDataDir dir;
  auto file = dir / "f.txt";
  ASSERT_TRUE(FileIO::WriteAtomic(file, "a much longer first content").ok());
  ASSERT_TRUE(FileIO::WriteAtomic(file, "short").ok());
  EXPECT_EQ(dir.Read("f.txt"), "short");
  ASSERT_TRUE(FileIO::WriteAtomic(file, std::string("\0bin\xff", 5)).ok());
  EXPECT_EQ(FileIO::ReadAll(file).value(), std::string("\0bin\xff", 5));
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"f.txt"});  // no temporary file left
}

TEST(FileIO, InterruptedWriteKeepsTheOldFile) {
  for (auto stage : {FileIO::WriteStage::TemporaryWritten, FileIO::WriteStage::BeforeRename}) {
    TempDataDir dir;
    auto file = dir / "save";
    ASSERT_TRUE(FileIO::WriteAtomic(file, "old").ok());
    {
      ScopedInterrupt interrupt(stage);
      auto r = FileIO::WriteAtomic(file, "new");
      ASSERT_FALSE(r.ok());
      EXPECT_NE(r.error().find("interrupted"), std::string::npos) << r.error();
      EXPECT_NE(r.error().find(file.string()), std::string::npos) << r.error();
    }
    EXPECT_EQ(dir.Read("save"), "old");
    EXPECT_EQ(dir.Listing(), std::vector<std::string>{"save"});
    // The next write goes through.
    ASSERT_TRUE(FileIO::WriteAtomic(file, "new").ok());
    EXPECT_EQ(dir.Read("save"), "new");
  }
}

TEST(FileIO, InterruptedFirstWriteLeavesNoFile) {
  TempDataDir dir;
  ScopedInterrupt interrupt(FileIO::WriteStage::BeforeRename);
  EXPECT_FALSE(FileIO::WriteAtomic(dir / "save", "new").ok());
  EXPECT_TRUE(dir.Listing().empty());
}

TEST(FileIO, StaleTemporaryFileIsReplaced) {
  TempDataDir dir;
  dir.Write(".save.tmp", "left by a crash, and longer than the new content");
  ::chmod((dir / ".save.tmp").c_str(), 0666);
  ASSERT_TRUE(FileIO::WriteAtomic(dir / "save", "fresh", 0600).ok());
  EXPECT_EQ(dir.Read("save"), "fresh");
  EXPECT_FALSE(dir.Exists(".save.tmp"));
  // The new file gets the permissions asked for, not those of the stale one.
  struct stat st {};
  ASSERT_EQ(::stat((dir / "save").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileIO, ReplacedFileKeepsItsPermissions) {
  TempDataDir dir;
  auto file = dir / "secret";
  ASSERT_TRUE(FileIO::WriteAtomic(file, "a", 0600).ok());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(FileIO::WriteAtomic(file, "b").ok());
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileIO, FailuresNameThePath) {
  TempDataDir dir;
  auto missingDir = dir / "no-such-dir" / "f";
  auto w = FileIO::WriteAtomic(missingDir, "x");
  ASSERT_FALSE(w.ok());
  EXPECT_NE(w.error().find("no-such-dir"), std::string::npos) << w.error();

  auto r = FileIO::ReadAll(dir / "absent");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find((dir / "absent").string()), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("No such file"), std::string::npos) << r.error();

  auto d = FileIO::ReadAll(dir.path());
  ASSERT_FALSE(d.ok());
  EXPECT_NE(d.error().find("directory"), std::string::npos) << d.error();

  // A named pipe is refused at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  auto p = FileIO::ReadAll(dir / "pipe");
  ASSERT_FALSE(p.ok());
  EXPECT_NE(p.error().find("not a regular file"), std::string::npos) << p.error();
}

TEST(FileIO, BareFileNames) {
  for (const char* ok : {"data.pv", "a", ".hidden", "name with spaces", "ü.txt"})
    EXPECT_TRUE(FileIO::CheckBareFileName(ok).ok()) << ok;
  for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../data.pv"),
                          std::string("a/b"), std::string("/etc/passwd"), std::string("..\\x"),
                          std::string("dir\\x"), std::string("x.."), std::string("a\0b", 3)}) {
    auto r = FileIO::CheckBareFileName(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error().find("refused file name"), std::string::npos) << r.error();
  }
}

}  // namespace
