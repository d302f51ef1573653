/*
 * Stores game texts as files, either plainly or enciphered. The plain calls go straight to
 * PersistentFiles; the encrypted pair puts encryption_tool in front of WriteFile and behind
 * ReadFile, and stops at the first failure.
 */
#include "game/Systems/LocalStorage/OVUtility_PersistentStorage.h"

#include "game/Systems/LocalStorage/PersistentFiles.h"

using engine::Result;
using Orvane::Systems::LocalStorage::PersistentFiles;

Result<void> OVUtility_PersistentStorage::WriteFile(std::string_view fileName, std::string_view content) {
  return PersistentFiles::WriteText(fileName, content);
}

Result<std::string> OVUtility_PersistentStorage::ReadFile(std::string_view fileName, size_t maxBytes) const {
  return PersistentFiles::ReadText(fileName, maxBytes);
}

bool OVUtility_PersistentStorage::FileExists(std::string_view fileName) const {
  return PersistentFiles::Exists(fileName);
}

Result<void> OVUtility_PersistentStorage::WriteFileEncrypted(std::string_view fileName, std::string_view content) {
  // Refuse a bad name before the cipher reads (or makes) its key.
  if (auto path = PersistentFiles::PathOf(fileName); !path) return Result<void>::Failure(path.error());
  auto cipher = encryption_tool.Encrypt(content);
  if (!cipher) return Result<void>::Failure("cannot write '" + std::string(fileName) + "': " + cipher.error());
  // The ciphertext is Base64, plain ASCII, so the text encoding on the way out and the decoding on
  // the way back leave it unchanged.
  return WriteFile(fileName, cipher.value());
}

Result<std::string> OVUtility_PersistentStorage::ReadFileEncrypted(std::string_view fileName) {
  auto text = ReadFile(fileName);
  if (!text) return text;
  auto plain = encryption_tool.Decrypt(text.value());
  // The cipher does not know which file it works on, so the name is added here.
  if (!plain) return Result<std::string>::Failure("cannot read '" + std::string(fileName) + "': " + plain.error());
  return plain;
}
