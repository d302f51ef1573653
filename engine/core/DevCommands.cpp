/*
 * Keeps named callbacks in one process-wide list, in the order they were added. Owners are stored
 * as ids, not pointers, so entries whose owner has died can be recognised; adding, running and
 * listing drop them first.
 */
#include "engine/core/DevCommands.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace {
struct Entry {
  std::string name;
  ObjectId owner;
  std::function<void()> run;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
// Entries of destroyed owners go; entries added without an owner stay.
void DropDead() {
  std::erase_if(Entries(), [](const Entry& e) { return e.owner.generation != 0 && !Object::Find(e.owner); });
}
}  // namespace

void DevCommands::Add(std::string name, const Object* owner, std::function<void()> run) {
  DropDead();
  Entries().push_back({std::move(name), owner ? owner->id() : ObjectId{}, std::move(run)});
}

void DevCommands::RemoveAll(const Object* owner) {
  // Null must leave here because the id is read through the pointer; ownerless entries are taken
  // out by Remove.
  if (!owner) return;
  ObjectId id = owner->id();
  std::erase_if(Entries(), [id](const Entry& e) { return e.owner == id; });
}

void DevCommands::Remove(const std::string& name, const Object* owner) {
  ObjectId id = owner ? owner->id() : ObjectId{};
  std::erase_if(Entries(), [&](const Entry& e) { return e.name == name && e.owner == id; });
}

bool DevCommands::Run(const std::string& name) {
  DropDead();
  auto& entries = Entries();
  // Scans from the back so that the newest wins: with entries A, B, A, running A picks index 2.
  // The decrement sits in the test, so an empty list ends the loop at once.
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].name == name) {
      std::function<void()> run = entries[i].run;  // the entry may remove itself
      run();
      return true;
    }
  return false;
}

std::vector<std::string> DevCommands::Names() {
  DropDead();
  std::vector<std::string> names;
  for (auto& e : Entries())
    if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
  return names;
}

}  // namespace engine
