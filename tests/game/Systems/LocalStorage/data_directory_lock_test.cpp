/*
 * Exercises the advisory lock that decides whether this process may write to the data directory.
 * Acquire reports the outcome, and the file layer and the key setting heed it, so a refused lock
 * turns writes into errors while reads go on. The lock state is static and shared by the tests, so
 * each test releases it before its temporary directory goes away.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/storage/CipherKey.h"
#include "engine/storage/DataDirectoryLock.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::DataDirectoryLock;
using Orvane::Systems::LocalStorage::PersistentFiles;
using storage_test::ScopedEnv;
using storage_test::TempDataDir;

namespace {

// The lock another process would hold: a separate open description of the lock file,
// which the system's advisory lock treats exactly like one in another process.
struct OtherProcessLock {
  // O_CREAT matters after the directory has been replaced, when the new one holds no lock file
  // yet.
  explicit OtherProcessLock(const std::filesystem::path& dir)
      : fd(::open((dir / DataDirectoryLock::kLockFileName).c_str(), O_RDWR | O_CREAT, 0644)) {}
  ~OtherProcessLock() { ::close(fd); }
  // LOCK_NB makes a conflict return false instead of blocking the test. Taking a lock this
  // descriptor already holds succeeds again.
  bool Take() { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
  int fd;
};

// Declared after the TempDataDir, hence destroyed before it, and it runs too when an ASSERT leaves
// the test early.
struct ReleaseAtEnd {
  ~ReleaseAtEnd() { DataDirectoryLock::Release(); }
};

TEST(DataDirectoryLock, TheFirstHolderWritesASecondIsToldAndWritesNothing) {
  TempDataDir dir;
  ReleaseAtEnd release;
  dir.Write(".data.pv.4242.0.tmp", "left by an interrupted write");
  DataDirectoryLock::Outcome lock = DataDirectoryLock::Acquire();
  ASSERT_EQ(lock.state, DataDirectoryLock::State::Held) << lock.message;
  EXPECT_EQ(lock.message, "");
  EXPECT_FALSE(dir.Exists(".data.pv.4242.0.tmp"));
  EXPECT_FALSE(DataDirectoryLock::writesRefused());
  EXPECT_TRUE(PersistentFiles::WriteText("data.pv", "first").ok());
  OtherProcessLock other(dir.path());
  EXPECT_FALSE(other.Take()) << "the holder keeps others out";
  DataDirectoryLock::Release();

  // Now the directory belongs to another process.
  ASSERT_TRUE(other.Take());
  lock = DataDirectoryLock::Acquire();
  ASSERT_EQ(lock.state, DataDirectoryLock::State::InUse);
  EXPECT_EQ(lock.message, "the data directory '" + dir.path().string() +
                              "' is in use by another thudder process; this one runs without saving");
  EXPECT_TRUE(DataDirectoryLock::writesRefused());
  auto w = PersistentFiles::WriteText("data.pv", "second");
  ASSERT_FALSE(w.ok());
  EXPECT_NE(w.error().find("is in use by another thudder process"), std::string::npos) << w.error();
  EXPECT_EQ(dir.Read("data.pv"), "first");
  {
    ScopedEnv env(engine::CipherKey::kEnvironmentVariable, std::nullopt);
    // With the variable unset, Resolve would have to create a key file, which the refused
    // directory rules out. Handing out an unsaved key would leave files that no later run could
    // decipher.
    auto key = engine::CipherKey::Resolve();
    EXPECT_FALSE(key.ok()) << "a key that cannot be stored is not made";
    EXPECT_FALSE(dir.Exists(engine::CipherKey::kFileName));
  }
  EXPECT_TRUE(PersistentFiles::ReadText("data.pv").ok()) << "reading goes on";

  // The refusal is about that directory only.
  TempDataDir elsewhere;
  EXPECT_FALSE(DataDirectoryLock::writesRefused());
}

// The lock guards the path: once the held directory was moved away and replaced, another
// game may take the path and save there, so this one writes nothing more.
TEST(DataDirectoryLock, AHeldDirectoryMovedAwayIsWrittenNoMore) {
  for (bool otherTakesIt : {true, false}) {
    TempDataDir dir;
    ReleaseAtEnd release;
    DataDirectoryLock::Outcome lock = DataDirectoryLock::Acquire();
    ASSERT_EQ(lock.state, DataDirectoryLock::State::Held) << lock.message;
    ASSERT_TRUE(PersistentFiles::WriteText("data.pv", "first").ok());
    const std::filesystem::path old = dir.path().string() + ".old";
    // A rename carries the locked file along, so the lock now belongs to the old directory and the
    // recreated path has none.
    std::filesystem::rename(dir.path(), old);
    std::filesystem::create_directory(dir.path());
    std::filesystem::copy_file(old / "data.pv", dir / "data.pv");
    OtherProcessLock other(dir.path());
    if (otherTakesIt) {
      ASSERT_TRUE(other.Take()) << "the path is free for another game";
    }

    engine::LogCapture log;
    auto w = PersistentFiles::WriteText("data.pv", "after the move");
    ASSERT_FALSE(w.ok());
    EXPECT_NE(w.error().find("was moved or replaced while this game ran"), std::string::npos) << w.error();
    EXPECT_EQ(dir.Read("data.pv"), "first");
    EXPECT_TRUE(DataDirectoryLock::writesRefused());
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u) << "said once";
    // In the round where the other side has not yet locked, this is its first attempt, and it
    // succeeds only if this process holds no lock on the new directory's file.
    EXPECT_TRUE(other.Take() || otherTakesIt) << "the moved lock is let go";
    std::filesystem::remove_all(old);
  }
}

}  // namespace
