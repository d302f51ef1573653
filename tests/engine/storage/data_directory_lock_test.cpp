/*
 * Checks the lock that keeps a second process from writing to the data directory. The one test
 * goes from holding the lock, through releasing it, to finding it taken, and tries PersistentFiles
 * and CipherKey along the way.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "engine/storage/CipherKey.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/storage_test_support.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"

using engine::DataDirectoryLock;
using Orvane::Systems::LocalStorage::PersistentFiles;
using storage_test::ScopedEnv;
using storage_test::TempDataDir;

namespace {

// The lock another process would hold: a separate open description of the directory,
// which the system's advisory lock treats exactly like one in another process.
struct OtherProcessLock {
  explicit OtherProcessLock(const std::filesystem::path& dir) : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~OtherProcessLock() { ::close(fd); }
  // LOCK_NB makes a taken lock fail at once; waiting would hang the test, since the holder runs in
  // this same thread.
  bool Take() { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
  int fd;
};

// The lock is static state and outlives the test body. The destructor releases it even when an
// ASSERT returns early, and as it is declared after the directory, it runs while that still
// exists.
struct ReleaseAtEnd {
  ~ReleaseAtEnd() { DataDirectoryLock::Release(); }
};

TEST(DataDirectoryLock, TheFirstHolderWritesASecondIsToldAndWritesNothing) {
  TempDataDir dir;
  ReleaseAtEnd release;
  // Taking the lock must clear such leftovers.
  dir.Write(".data.pv.4242.0.tmp", "left by an interrupted write");
  std::string message;
  ASSERT_EQ(DataDirectoryLock::Acquire(&message), DataDirectoryLock::State::Held) << message;
  EXPECT_FALSE(dir.Exists(".data.pv.4242.0.tmp"));
  EXPECT_FALSE(DataDirectoryLock::writesRefused());
  EXPECT_TRUE(PersistentFiles::WriteText("data.pv", "first").ok());
  OtherProcessLock other(dir.path());
  EXPECT_FALSE(other.Take()) << "the holder keeps others out";
  DataDirectoryLock::Release();

  // Now the directory belongs to another process.
  ASSERT_TRUE(other.Take());
  ASSERT_EQ(DataDirectoryLock::Acquire(&message), DataDirectoryLock::State::InUse);
  EXPECT_EQ(message, "the data directory '" + dir.path().string() +
                         "' is in use by another thudder process; this one runs without saving");
  EXPECT_TRUE(DataDirectoryLock::writesRefused());
  auto w = PersistentFiles::WriteText("data.pv", "second");
  ASSERT_FALSE(w.ok());
  EXPECT_NE(w.error().find("is in use by another thudder process"), std::string::npos) << w.error();
  EXPECT_EQ(dir.Read("data.pv"), "first");
  {
    // With the variable cleared, Resolve would have to make and store a key, which the refusal
    // forbids.
    ScopedEnv env(engine::CipherKey::kEnvironmentVariable, std::nullopt);
    auto key = engine::CipherKey::Resolve();
    EXPECT_FALSE(key.ok()) << "a key that cannot be stored is not made";
    EXPECT_FALSE(dir.Exists(engine::CipherKey::kFileName));
  }
  EXPECT_TRUE(PersistentFiles::ReadText("data.pv").ok()) << "reading goes on";

  // The refusal is about that directory only.
  TempDataDir elsewhere;
  // The answer follows the current data directory, which the new TempDataDir has just changed; no
  // further Acquire is needed.
  EXPECT_FALSE(DataDirectoryLock::writesRefused());
}

}  // namespace
