/*
 * Exercises FileIO against real files, giving each test that touches the disk a fresh TempDataDir
 * that is deleted when it goes out of scope. Write tests check both the resulting content and the
 * directory listing, so a stray temporary file fails them as surely as wrong bytes do.
 * Interruptions are simulated through a hook that WriteAtomic calls at named stages. That hook is
 * static state shared by all tests, so whoever sets it must clear it before the next ordinary
 * write. Failures come back as results, and the tests match fragments of their error text, which
 * makes that wording part of what is checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileIO.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::FileIO;
using storage_test::TempDataDir;

namespace {

// Clears the interrupt hook even when a test fails midway.
struct ScopedInterrupt {
  explicit ScopedInterrupt(FileIO::WriteStage stop) {
    // The hook returns true to let the write go on and false to abandon it, so only the chosen
    // stage fails. The stage is captured by value because the hook outlives the constructor call.
    FileIO::SetInterruptHookForTesting([stop](FileIO::WriteStage s) { return s != stop; });
  }
  ~ScopedInterrupt() { FileIO::SetInterruptHookForTesting({}); }
};

TEST(FileIO, WriteAtomicCreatesAndReplacesWholeContent) {
  TempDataDir dir;
  auto file = dir / "f.txt";
  ASSERT_TRUE(FileIO::WriteAtomic(file, "a much longer first content").ok());
  // The second content is shorter on purpose: overwriting in place without truncation would leave
  // the tail of the first one behind.
  ASSERT_TRUE(FileIO::WriteAtomic(file, "short").ok());
  EXPECT_EQ(dir.Read("f.txt"), "short");
  // The explicit length of 5 keeps the leading zero byte; built from the bare literal, the string
  // would end there and be empty.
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
      // The enclosing block ends before the retry below, so the destructor has removed the hook by
      // then and the same stage no longer stops the write.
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

TEST(FileIO, EveryWriteHasItsOwnTemporaryFile) {
  TempDataDir dir;
  auto file = dir / "save";
  // A second write starts while the first one is between its flush and its rename, as a
  // second process would: with one shared temporary name the first write lost its file.
  bool nested = false;
  FileIO::SetInterruptHookForTesting([&](FileIO::WriteStage s) {
    if (s == FileIO::WriteStage::BeforeRename && !nested) {
      // Set before the inner write, because that write reaches the same hook; otherwise each call
      // would start another without end.
      nested = true;
      EXPECT_TRUE(FileIO::WriteAtomic(file, "second").ok());
    }
    return true;
  });
  auto first = FileIO::WriteAtomic(file, "first");
  // Cleared before the assertion, which may return early: the lambda refers to locals of this test
  // and must not outlive them.
  FileIO::SetInterruptHookForTesting({});
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(dir.Read("save"), "first");  // the later rename wins, whole
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"save"});
}

TEST(FileIO, LeftoverTemporariesAreRemovedAndNothingElse) {
  TempDataDir dir;
  const std::string pid = std::to_string(::getpid());
  // The removable form is a dot, a name, two numeric fields and .tmp. The name may itself contain
  // dots, as in .cipher.key.1.2.tmp, and the current process's own number gives no protection.
  for (const std::string& left :
       std::vector<std::string>{".save." + pid + ".0.tmp", ".save.7.12.tmp", ".cipher.key.1.2.tmp"})
    dir.Write(left, "left");
  dir.Write("elsewhere", "kept");
  std::filesystem::create_symlink(dir / "elsewhere", dir / ".link.1.2.tmp");
  // Each near miss breaks one part of the pattern: no numbers, no leading dot, a non-numeric
  // field, no name, a single number. The link has a matching name but is not a regular file.
  std::vector<std::string> others = {".save.tmp",   "save.1.2.tmp", ".save.x.2.tmp", ".1.2.tmp",
                                     ".save.1.tmp", "elsewhere",    ".link.1.2.tmp"};
  // With seven entries this writes indices 0 to 4. The last two already exist, and writing through
  // the link would overwrite the content of its target.
  for (size_t i = 0; i + 2 < others.size(); ++i) dir.Write(others[i], "other");
  EXPECT_EQ(FileIO::RemoveLeftoverTemporaries(dir.path()), 3u);
  EXPECT_EQ(dir.Listing().size(), others.size());
  for (const std::string& other : others)
    EXPECT_TRUE(std::filesystem::symlink_status(dir / other).type() != std::filesystem::file_type::not_found) << other;
}

TEST(FileIO, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
  TempDataDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "absent", dir / "dangling");
  dir.Write("real", "content");
  std::filesystem::create_symlink(dir / "real", dir / "link");
  struct Case {
    const char* name;
    const char* kind;
  };
  for (Case c : {Case{"pipe", "a named pipe"}, Case{"folder", "a directory"}, Case{"dangling", "a link to nothing"}}) {
    // Links are judged by what they lead to: a dangling one is reported, while one to a regular
    // file gives nullopt below, as does a path that doesn't exist.
    EXPECT_EQ(FileIO::NonRegularKind(dir / c.name), c.kind);
    auto w = FileIO::WriteAtomic(dir / c.name, "x");
    ASSERT_FALSE(w.ok()) << c.name;
    EXPECT_NE(w.error().find(std::string("is not a regular file (") + c.kind), std::string::npos) << w.error();
  }
  // symlink_status doesn't follow links, so it shows that the refused write left the pipe and the
  // link themselves in place.
  EXPECT_EQ(std::filesystem::symlink_status(dir / "pipe").type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(std::filesystem::symlink_status(dir / "dangling").type(), std::filesystem::file_type::symlink);
  EXPECT_EQ(FileIO::NonRegularKind(dir / "link"), std::nullopt);
  EXPECT_EQ(FileIO::NonRegularKind(dir / "absent"), std::nullopt);
  EXPECT_EQ(FileIO::NonRegularKind(dir / "real"), std::nullopt);
}

TEST(FileIO, ReadsRefuseFilesAboveTheirLimit) {
  TempDataDir dir;
  dir.Write("f", std::string(2048, 'x'));
  // The limit is inclusive: 2048 bytes pass at 2048 and fail at 2047.
  EXPECT_TRUE(FileIO::ReadAll(dir / "f", 2048).ok());
  auto r = FileIO::ReadAll(dir / "f", 2047);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("2048 bytes, more than the limit of 2047 bytes"), std::string::npos) << r.error();
  // Zero is a real limit, not a way to ask for unlimited reading.
  auto mib = FileIO::ReadAll(dir / "f", 0);
  EXPECT_FALSE(mib.ok());
}

TEST(FileIO, ReplacedFileKeepsItsPermissions) {
  TempDataDir dir;
  auto file = dir / "secret";
  ASSERT_TRUE(FileIO::WriteAtomic(file, "a", 0600).ok());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::chmod(file.c_str(), 0640);
  // No mode is passed here, so the 0640 set by chmod has to be carried over from the file being
  // replaced.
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
  // Backslashes are refused on every platform, and a trailing ".." even without a separator. The
  // length of 3 keeps the embedded zero byte, which would otherwise cut the name to a valid "a".
  for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("../data.pv"),
                                 std::string("a/b"), std::string("/etc/passwd"), std::string("..\\x"),
                                 std::string("dir\\x"), std::string("x.."), std::string("a\0b", 3)}) {
    auto r = FileIO::CheckBareFileName(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error().find("refused file name"), std::string::npos) << r.error();
  }
}

}  // namespace
