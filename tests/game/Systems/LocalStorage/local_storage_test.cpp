/*
 * Tests two storage layers on real files in a temporary data directory.
 * OVUtility_PersistentStorage writes plain UTF-8 or enciphered Base64 text; LocalStorageSystem
 * writes plain text or a binary stream holding a single string. Both report failures as results
 * with a message and refuse names that lead through other directories. The cipher key comes from
 * an environment variable or, without one, from a key file made on first need, so the fixtures
 * redirect the directory and set the variable before building the object under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/storage/CipherKey.h"
#include "game/Systems/LocalStorage/EncryptionSystem_AES.h"
#include "game/Systems/LocalStorage/LocalStorageSystem.h"
#include "game/Systems/LocalStorage/OVUtility_Encryption.h"
#include "game/Systems/LocalStorage/OVUtility_PersistentStorage.h"
#include "tests/engine/storage/storage_test_support.h"

using Orvane::Systems::LocalStorage::LocalStorageSystem;
using storage_test::ScopedEnv;
using storage_test::TempDataDir;
using namespace std::string_literals;

namespace {

// Hex digits of a 32-byte key, a colon, then those of a 16-byte initialization vector. A fixed
// pair makes the enciphered output predictable.
const char* kTestKey =
    "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4:"
    "000102030405060708090a0b0c0d0e0f";

engine::CipherKey TestKey() { return engine::CipherKey::Parse(kTestKey, "test").value(); }

// Members are built in order and destroyed in reverse, so the directory and key setting are in
// force for the storage object's whole life.
class PersistentStorage : public ::testing::Test {
 protected:
  TempDataDir dir;
  ScopedEnv env{engine::CipherKey::kEnvironmentVariable, kTestKey};
  OVUtility_PersistentStorage storage;
};

TEST_F(PersistentStorage, PlainRoundTripWritesUtf8WithoutByteOrderMark) {
  for (const std::string& text : {""s, "plain"s, "Grüße – 日本 \xF0\x9F\x98\x80\n\"q\""s}) {
    ASSERT_TRUE(storage.WriteFile("data.pv", text).ok());
    EXPECT_EQ(dir.Read("data.pv"), text);  // exact bytes: no mark in front
    auto back = storage.ReadFile("data.pv");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), text);
  }
}

TEST_F(PersistentStorage, ReadDropsAByteOrderMarkAndDecodesItsEncoding) {
  dir.Write("bom8", "\xEF\xBB\xBF{}");
  // UTF-16 in little-endian order: the mark FF FE, then each character followed by a zero byte.
  // The s suffix keeps those zeros, since a plain literal would be cut at the first one.
  dir.Write("bom16", "\xFF\xFE{\0}\0"s);
  EXPECT_EQ(storage.ReadFile("bom8").value(), "{}");
  EXPECT_EQ(storage.ReadFile("bom16").value(), "{}");
}

TEST_F(PersistentStorage, ExistenceAndMissingFiles) {
  EXPECT_FALSE(storage.FileExists("data.pv"));
  auto r = storage.ReadFile("data.pv");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("data.pv"), std::string::npos) << r.error();
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(storage.FileExists("folder"));
  ASSERT_TRUE(storage.WriteFile("data.pv", "x").ok());
  EXPECT_TRUE(storage.FileExists("data.pv"));
}

TEST_F(PersistentStorage, WriteCreatesAMissingDataDirectory) {
  engine::PersistentData::SetOverride(dir / "nested" / "thudder");
  ASSERT_TRUE(storage.WriteFile("data.pv", "x").ok());
  EXPECT_EQ(storage.ReadFile("data.pv").value(), "x");
  engine::PersistentData::SetOverride(dir.path());
}

TEST_F(PersistentStorage, NamesOutsideTheDirectoryAreRefused) {
  dir.Write("inside", "secret");
  std::filesystem::create_directory(dir / "sub");
  // Names are judged by their form and not by where they lead: sub/../inside ends up within the
  // directory and is refused all the same, and so is the backslash form.
  for (const char* name : {"../data.pv", "sub/../inside", "/etc/hostname", "..", "..\\data.pv"}) {
    auto w = storage.WriteFile(name, "x");
    ASSERT_FALSE(w.ok()) << name;
    EXPECT_NE(w.error().find("refused file name"), std::string::npos) << w.error();
    EXPECT_FALSE(storage.ReadFile(name).ok()) << name;
    EXPECT_FALSE(storage.FileExists(name)) << name;
    EXPECT_FALSE(storage.WriteFileEncrypted(name, "x").ok()) << name;
    EXPECT_FALSE(storage.ReadFileEncrypted(name).ok()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "data.pv"));
  EXPECT_EQ(dir.Read("inside"), "secret");
}

TEST_F(PersistentStorage, EncipheredFileLengths) {
  // 4 * ceil(n / 3) characters for n = 16 * (floor(u / 16) + 1) cipher bytes.
  struct Case {
    std::string text;
    size_t length;
  };
  // Padding is added even when the text fills its blocks: 16 bytes give n = 32 and 4 * 11 = 44
  // characters, while 15 bytes give n = 16 and 4 * 6 = 24. For 33 bytes, n = 48 and 4 * 16 = 64.
  const Case cases[] = {{"", 24},
                        {"0123456789abcdef", 44},
                        {"fifteen bytes..", 24},
                        {std::string(33, 'z'), 64},
                        {"Grüße, Thudder!", 44}};  // 17 UTF-8 bytes
  for (const auto& c : cases) {
    ASSERT_TRUE(storage.WriteFileEncrypted("enc", c.text).ok());
    auto stored = dir.Read("enc");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), c.length) << c.text;
    EXPECT_EQ(stored->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto back = storage.ReadFileEncrypted("enc");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), c.text);
  }
}

TEST_F(PersistentStorage, EncipheringIsDeterministicUnderTheKeySetting) {
  ASSERT_TRUE(storage.WriteFileEncrypted("a", "same").ok());
  ASSERT_TRUE(storage.WriteFileEncrypted("b", "same").ok());
  EXPECT_EQ(dir.Read("a"), dir.Read("b"));
  // Known answers under the key given in the environment.
  ASSERT_TRUE(storage.WriteFileEncrypted("c", "").ok());
  // A round trip still passes when both directions change together; these fixed results do not,
  // and such a change would leave files already stored unreadable.
  EXPECT_EQ(dir.Read("c"), "fpJI5dgpynWT8MVJ2y9bjA==");
  ASSERT_TRUE(storage.WriteFileEncrypted("c", "Grüße, Thudder!").ok());
  EXPECT_EQ(dir.Read("c"), "8A9c0qN56Rf3kO7R5JU11n3I/VJnSvCNnTuWHTQIG3o=");
}

TEST_F(PersistentStorage, UndecipherableFilesAreErrorsNotText) {
  struct Case {
    std::string content, reason;
  };
  // The cases fail at successive stages: Base64 decoding, the length in 16-byte blocks, then the
  // padding of the deciphered data. An empty file gets a reason of its own.
  const Case cases[] = {
      {"this is not base64!", "not valid Base64"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAA==", "not a multiple of 16"},  // 19 bytes
      {"", "empty"},
      // A block of zero bytes deciphers to no valid padding under the test key.
      {"AAAAAAAAAAAAAAAAAAAAAA==", "padding"},
  };
  for (const auto& c : cases) {
    dir.Write("enc", c.content);
    auto r = storage.ReadFileEncrypted("enc");
    ASSERT_FALSE(r.ok()) << c.content;
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("enc"), std::string::npos) << r.error();
  }
  EXPECT_FALSE(storage.ReadFileEncrypted("missing").ok());
}

TEST_F(PersistentStorage, DecipheringWithAnotherKeyFails) {
  ASSERT_TRUE(storage.WriteFileEncrypted("enc", "attack at dawn").ok());
  auto k = TestKey().key();
  // One changed byte is enough to garble the result. Key, vector and text are fixed, so the
  // padding check fails alike in each run.
  k[0] ^= 0xFF;
  OVUtility_PersistentStorage other{OVUtility_Encryption(engine::CipherKey(k, TestKey().iv()))};
  auto r = other.ReadFileEncrypted("enc");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("padding"), std::string::npos) << r.error();
}

TEST_F(PersistentStorage, PlainOperationsNeverTouchTheKeySetting) {
  ScopedEnv unset(engine::CipherKey::kEnvironmentVariable, std::nullopt);
  OVUtility_PersistentStorage fresh;
  ASSERT_TRUE(fresh.WriteFile("data.pv", "{}").ok());
  ASSERT_TRUE(fresh.ReadFile("data.pv").ok());
  EXPECT_FALSE(dir.Exists(engine::CipherKey::kFileName));
  // The first enciphered write makes the key file, and it deciphers again afterwards.
  ASSERT_TRUE(fresh.WriteFileEncrypted("enc", "hello").ok());
  EXPECT_TRUE(dir.Exists(engine::CipherKey::kFileName));
  // This object has no key from the earlier one, so it can decipher only by reading the key file.
  OVUtility_PersistentStorage later;
  EXPECT_EQ(later.ReadFileEncrypted("enc").value(), "hello");
}

TEST_F(PersistentStorage, MalformedKeySettingFailsTheEncipheredOperationsOnly) {
  ASSERT_TRUE(storage.WriteFileEncrypted("enc", "kept").ok());
  const auto before = dir.Read("enc");
  // Built while the setting is still good, yet it fails below: the key is looked up when an
  // enciphered operation needs it, not on construction.
  OVUtility_PersistentStorage broken;
  {
    // Dropping the first digit leaves 63 where 64 are needed.
    ScopedEnv bad(engine::CipherKey::kEnvironmentVariable, std::string(kTestKey).substr(1));
    auto w = broken.WriteFileEncrypted("enc", "lost?");
    ASSERT_FALSE(w.ok());
    EXPECT_NE(w.error().find("malformed cipher key"), std::string::npos) << w.error();
    EXPECT_NE(w.error().find(engine::CipherKey::kEnvironmentVariable), std::string::npos) << w.error();
    auto r = broken.ReadFileEncrypted("enc");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("malformed cipher key"), std::string::npos) << r.error();
    EXPECT_EQ(dir.Read("enc"), before);  // nothing was written with a key that would be lost
    ASSERT_TRUE(broken.WriteFile("data.pv", "{}").ok());
    EXPECT_EQ(broken.ReadFile("data.pv").value(), "{}");
    // The same goes for a damaged key file when no variable is set.
    ScopedEnv unset(engine::CipherKey::kEnvironmentVariable, std::nullopt);
    dir.Write(engine::CipherKey::kFileName, "0123");
    OVUtility_PersistentStorage damaged;
    auto f = damaged.WriteFileEncrypted("enc", "lost?");
    ASSERT_FALSE(f.ok());
    EXPECT_NE(f.error().find(engine::CipherKey::kFileName), std::string::npos) << f.error();
    // The damaged file stays as it is; replacing it with a new key would put whatever the old key
    // enciphered out of reach.
    EXPECT_EQ(dir.Read(engine::CipherKey::kFileName), "0123");
  }
  // A failure is not remembered: once the setting is good again, the same file layer
  // deciphers the old file.
  auto again = broken.ReadFileEncrypted("enc");
  // Leaving the block restored the fixture's setting. The damaged key file is still in the
  // directory, so this also shows that the variable is used ahead of the file.
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value(), "kept");
}

TEST(TextCiphers, BothCiphersShareTheDesign) {
  OVUtility_Encryption a(TestKey());
  Orvane::Systems::Core::EncryptionSystem_AES b(TestKey());
  for (const std::string& text : {""s, "x"s, "Grüße, Thudder!"s, std::string(100, 'q')}) {
    auto ea = a.Encrypt(text);
    ASSERT_TRUE(ea.ok());
    // Equal ciphertexts, and not just equal round trips, mean that either class can read what the
    // other wrote.
    EXPECT_EQ(b.Encrypt(text).value(), ea.value());
    EXPECT_EQ(b.Decrypt(ea.value()).value(), text);
    // White space inside the Base64 text is ignored.
    std::string spaced = ea.value();
    // Even the empty text gives 24 characters, so position 4 exists; the break falls between two
    // groups of four.
    spaced.insert(4, "\r\n ");
    EXPECT_EQ(a.Decrypt(spaced).value(), text);
  }
  // Ill-formed UTF-8 is enciphered as its replacement.
  EXPECT_EQ(a.Decrypt(a.Encrypt("a\xFFz").value()).value(), "a\xEF\xBF\xBDz");
}

// --- the single-string stream of LocalStorageSystem ---

std::string Header() { return "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s; }

// The Runtime owns the system, and system is a plain pointer to it, so rt has to be declared
// first.
class LocalStorage : public ::testing::Test {
 protected:
  TempDataDir dir;
  ScopedEnv env{engine::CipherKey::kEnvironmentVariable, kTestKey};
  engine::Runtime rt;
  LocalStorageSystem* system = rt.AddAsset(std::make_unique<LocalStorageSystem>("LocalStorageSystem"));
};

TEST_F(LocalStorage, PathIsThePersistentDataDirectory) { EXPECT_EQ(system->Path(), dir.path()); }

TEST_F(LocalStorage, StreamLayoutIsExact) {
  // After the 17-byte header come record type 6, the object id 1 as four little-endian bytes, the
  // length 2, the text, and the end record 0x0b.
  EXPECT_EQ(LocalStorageSystem::EncodeStringStream("hi"), Header() + "\x06\x01\x00\x00\x00\x02hi\x0b"s);
  // Lengths of 128 and more take several bytes, low seven bits first.
  std::string s300 = LocalStorageSystem::EncodeStringStream(std::string(300, 'a'));
  // 300 = 2 * 128 + 44: the low seven bits, 44, go first with the continuation bit set (0x2c +
  // 0x80 = 0xac), then 2. The header takes the first 17 bytes, so the record starts at offset 17.
  EXPECT_EQ(s300.substr(17, 7), "\x06\x01\x00\x00\x00\xac\x02"s);
  EXPECT_EQ(s300.size(), 17u + 5 + 2 + 300 + 1);
  // The length counts UTF-8 bytes.
  EXPECT_EQ(LocalStorageSystem::EncodeStringStream("ü")[22], '\x02');
}

TEST_F(LocalStorage, EncryptedRoundTripNeedsAnExistingFile) {
  auto missing = system->WriteFileEncrypted("stream.bin", "text");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("does not exist"), std::string::npos) << missing.error();
  EXPECT_FALSE(dir.Exists("stream.bin"));

  // An empty file is enough: writing needs the file to exist, not to hold a valid stream.
  dir.Write("stream.bin", "");
  for (const std::string& text : {std::string(200, 'L'), "short"s, ""s, "Grüße \xF0\x9F\x98\x80"s}) {
    ASSERT_TRUE(system->WriteFileEncrypted("stream.bin", text).ok());
    // The whole file is the stream: nothing of the longer earlier stream stays behind.
    EXPECT_EQ(dir.Read("stream.bin"), LocalStorageSystem::EncodeStringStream(text));
    auto back = system->ReadFileEncrypted("stream.bin");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), text);
  }
}

TEST_F(LocalStorage, ReaderRefusesEveryOtherForm) {
  const std::string str = "\x06\x01\x00\x00\x00\x02hi"s;
  struct Case {
    std::string bytes, reason;
  };
  // The s suffix keeps the zero bytes inside the literals. The type byte is read as unsigned, so
  // 0xc8 is 200. Five length bytes with seven set bits each make 35 bits, too many for the length.
  // Where 5 bytes are announced, the 3 present are the two letters and the end byte.
  const Case cases[] = {
      {"", "empty"},
      {"\x06\x01\x00\x00\x00\x02hi\x0b"s, "expected the serialization header, found record type 6 (string)"},
      {Header().substr(0, 9), "ends inside the serialization header"},
      {"\x00\x01\x00\x00\x00\xff\xff\xff\xff\x02\x00\x00\x00\x00\x00\x00\x00"s + str + "\x0b", "version 2.0"},
      {Header() + "\x0a\x0b"s, "record type 10 (null object)"},
      {Header() + "\x0c\x02\x00\x00\x00\x03lib\x0b"s, "record type 12 (library)"},
      {Header() + "\x05\x01\x00\x00\x00"s, "record type 5 (class with members and types)"},
      {Header() + "\x11\x01\x00\x00\x00"s, "record type 17 (array of strings)"},
      {Header() + "\xc8"s, "record type 200 (unknown)"},
      {Header(), "no string record"},
      {Header() + "\x06\x02\x00\x00\x00\x02hi\x0b"s, "object id 2, not the root id 1"},
      {Header() + "\x06\x01\x00"s, "ends inside the string record"},
      {Header() + "\x06\x01\x00\x00\x00\x80"s, "ends inside the string length"},
      {Header() + "\x06\x01\x00\x00\x00\xff\xff\xff\xff\x7f"s, "length is out of range"},
      {Header() + "\x06\x01\x00\x00\x00\x05hi\x0b"s, "5 bytes announced, 3 present"},
      {Header() + str, "no end record"},
      {Header() + str + "\x06"s, "expected the end record, found record type 6"},
  };
  for (const auto& c : cases) {
    dir.Write("stream.bin", c.bytes);
    auto r = system->ReadFileEncrypted("stream.bin");
    ASSERT_FALSE(r.ok()) << c.reason;
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("stream.bin"), std::string::npos) << r.error();
  }
  // Bytes after the end record are not part of the stream.
  dir.Write("stream.bin", Header() + str + "\x0b" + "stale tail");
  EXPECT_EQ(system->ReadFileEncrypted("stream.bin").value(), "hi");
}

TEST_F(LocalStorage, PlainFilesAndDelete) {
  ASSERT_TRUE(system->WriteFile("notes.txt", "ü").ok());
  EXPECT_TRUE(system->FileExists("notes.txt"));
  EXPECT_EQ(system->ReadFile("notes.txt").value(), "ü");
  ASSERT_TRUE(system->Delete("notes.txt").ok());
  EXPECT_FALSE(system->FileExists("notes.txt"));
  EXPECT_TRUE(system->Delete("notes.txt").ok());  // already gone: nothing happens

  dir.Write("keep", "x");
  for (const char* bad : {"../keep", "sub/keep", ".."}) {
    auto r = system->Delete(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error().find("refused file name"), std::string::npos);
    EXPECT_FALSE(system->WriteFileEncrypted(bad, "x").ok());
    EXPECT_FALSE(system->ReadFileEncrypted(bad).ok());
  }
  // Had a bad name been cut down to its last part, two of the three would have deleted this file.
  EXPECT_TRUE(dir.Exists("keep"));
}

}  // namespace
