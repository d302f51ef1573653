/*
 * Tests how CipherKey reads its text form and where Resolve finds a key: the environment variable
 * first, then the key file in the data directory, and if neither is set, a new key that is stored
 * there. A setting that is present but unusable gives an error naming its source and is not
 * replaced. Tests of Resolve use a TempDataDir and set or clear the variable with ScopedEnv, so
 * the machine's own settings do not decide the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/storage/CipherKey.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::CipherKey;
using storage_test::ScopedEnv;
using storage_test::TempDataDir;

namespace {

// The text form is 64 hex digits of key, a colon and 32 hex digits of vector, 97 characters in
// all.
const std::string kKeyA =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f:"
    "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
// Differs from kKeyA in both halves, so a test that sets both sources can tell which one was used.
const std::string kKeyB =
    "FFEEDDCCBBAA99887766554433221100FFEEDDCCBBAA99887766554433221100:"
    "0f0e0d0c0b0a09080706050403020100";

TEST(CipherKey, ParseAndPrint) {
  // White space around the text has to be accepted, since the key file ends in a newline.
  auto k = CipherKey::Parse("  " + kKeyA + "\n", "test");
  ASSERT_TRUE(k.ok()) << k.error();
  EXPECT_EQ(k.value().key()[31], 0x1f);
  EXPECT_EQ(k.value().iv()[0], 0xa0);
  EXPECT_EQ(k.value().ToText(), kKeyA);
  EXPECT_EQ(CipherKey::Parse(kKeyB, "t").value().key()[0], 0xff);  // upper case accepted

  // In order: nothing at all, a key without its vector, a key one digit short, one byte too many,
  // digits that are not hex, and a wrong separator at position 64.
  for (const std::string& bad : {std::string(""), kKeyA.substr(0, 64), kKeyA.substr(1), kKeyA + "00",
                                 "zz" + kKeyA.substr(2), kKeyA.substr(0, 64) + ";" + kKeyA.substr(65)}) {
    auto r = CipherKey::Parse(bad, "the test source");
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error().find("the test source"), std::string::npos) << r.error();
  }
}

TEST(CipherKey, EnvironmentVariableWinsOverTheKeyFile) {
  TempDataDir dir;
  dir.Write(CipherKey::kFileName, kKeyB + "\n");
  ScopedEnv env(CipherKey::kEnvironmentVariable, kKeyA);
  auto k = CipherKey::Resolve();
  ASSERT_TRUE(k.ok()) << k.error();
  EXPECT_EQ(k.value().ToText(), kKeyA);
}

TEST(CipherKey, KeyFileIsReadWhenNoVariableIsSet) {
  TempDataDir dir;
  dir.Write(CipherKey::kFileName, kKeyA + "\n");
  // An empty variable counts as unset.
  for (const std::optional<std::string>& unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnv env(CipherKey::kEnvironmentVariable, unset);
    auto k = CipherKey::Resolve();
    ASSERT_TRUE(k.ok()) << k.error();
    EXPECT_EQ(k.value().ToText(), kKeyA);
  }
}

TEST(CipherKey, MissingSettingMakesAndKeepsAPrivateKeyFile) {
  TempDataDir dir;
  ScopedEnv env(CipherKey::kEnvironmentVariable, std::nullopt);
  auto first = CipherKey::Resolve();
  ASSERT_TRUE(first.ok()) << first.error();
  auto stored = dir.Read(CipherKey::kFileName);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, first.value().ToText() + "\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / CipherKey::kFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u) << "the key file must not be readable by others";
  // A second call must read the stored file back; making a fresh key each time would leave earlier
  // ciphertext unreadable.
  EXPECT_EQ(CipherKey::Resolve().value().ToText(), first.value().ToText());

  // The newer directory takes over as the data directory while the first still exists, so Resolve
  // finds no key file there.
  TempDataDir other;  // another installation gets another key
  EXPECT_NE(CipherKey::Resolve().value().ToText(), first.value().ToText());
}

TEST(CipherKey, MalformedSettingIsAnErrorAndIsNotReplaced) {
  TempDataDir dir;
  {
    ScopedEnv env(CipherKey::kEnvironmentVariable, "not a key");
    auto r = CipherKey::Resolve();
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("THUDDER_CIPHER_KEY"), std::string::npos) << r.error();
    // A bad variable must stop Resolve outright: going on to the file step would hide the mistake
    // behind a new key.
    EXPECT_FALSE(dir.Exists(CipherKey::kFileName));
  }
  ScopedEnv env(CipherKey::kEnvironmentVariable, std::nullopt);
  dir.Write(CipherKey::kFileName, "damaged");
  auto r = CipherKey::Resolve();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find(CipherKey::kFileName), std::string::npos) << r.error();
  // The damaged content stays as it was, because overwriting it would destroy what might still be
  // recovered of the key.
  EXPECT_EQ(dir.Read(CipherKey::kFileName), "damaged");
}

TEST(CipherKey, AKeyFileOthersMayReadIsUsedWithAWarningNamingItsMode) {
  TempDataDir dir;
  ScopedEnv env(CipherKey::kEnvironmentVariable, std::nullopt);
  const auto file = dir / CipherKey::kFileName;
  dir.Write(CipherKey::kFileName, kKeyA + "\n");
  // The file's content is the same in each round and only the mode changes: 0600 and 0400 must
  // stay quiet, 0640 and 0604 must warn.
  for (unsigned mode : {0600u, 0400u, 0640u, 0604u}) {
    ::chmod(file.c_str(), mode);
    engine::LogCapture log;
    auto k = CipherKey::Resolve();
    ASSERT_TRUE(k.ok()) << k.error();
    auto warnings = log.texts(engine::LogLevel::Warning);
    // Only the group and other bits count. For 0640 the mask leaves 040, so one warning is due,
    // and it must quote the mode as 0640.
    if (mode & 077) {
      ASSERT_EQ(warnings.size(), 1u) << std::oct << mode;
      char text[16];
      std::snprintf(text, sizeof text, "%04o", mode);
      EXPECT_NE(warnings[0].find(file.string() + "' has mode " + text), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("chmod 600"), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << std::oct << mode;
    }
  }
}

// Only a regular file of a key's size is the key file: anything else under its name is an
// error naming what it is, read from nowhere, warned about for nothing and never replaced.
TEST(CipherKey, WhatIsNotAKeySizedRegularFileIsRefusedUnread) {
  TempDataDir dir;
  ScopedEnv env(CipherKey::kEnvironmentVariable, std::nullopt);
  const auto file = dir / CipherKey::kFileName;
  // The link's target holds a valid key, so that case can only be refused for being a link, not
  // for its content.
  dir.Write("elsewhere.key", kKeyA + "\n");
  // The makers capture nothing, so they convert to plain function pointers and get the path as an
  // argument.
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a symbolic link", [](const std::filesystem::path& p) { std::filesystem::create_symlink("elsewhere.key", p); }},
      {"a symbolic link", [](const std::filesystem::path& p) { std::filesystem::create_symlink("absent", p); }},
      {"more than a key's line",
       [](const std::filesystem::path& p) {
         std::FILE* f = std::fopen(p.c_str(), "w");
         ASSERT_NE(f, nullptr);
         ASSERT_EQ(::ftruncate(::fileno(f), off_t{100} * 1024 * 1024), 0);  // sparse: nothing is written
         std::fclose(f);
       }},
  };
  for (const Case& c : cases) {
    c.make(file);
    // symlink_status looks at the link itself and not its target, so it also works for the link to
    // a file that does not exist.
    const auto type = std::filesystem::symlink_status(file).type();
    engine::LogCapture log;
    // A plain blocking open of the named pipe would hang here, as nobody writes to it; the kind of
    // file has to be settled without waiting.
    auto k = CipherKey::Resolve();
    ASSERT_FALSE(k.ok()) << c.what;
    EXPECT_NE(k.error().find("'" + file.string() + "'"), std::string::npos) << k.error();
    EXPECT_NE(k.error().find(c.what), std::string::npos) << k.error();
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << c.what;
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), type) << c.what;
    // Frees the name for the next case. For a link this removes the link only, so elsewhere.key
    // stays.
    std::filesystem::remove(file);
  }
}

}  // namespace
