#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on the persistent data directory, so that one game process at a time
// writes there. The first process to ask takes it and holds it until it ends (or calls
// Release); a second process on the same directory finds it in use and runs without
// writing: while the directory it asked about is the current one, writesRefused() is true
// and the file layer refuses every write there with inUseMessage().
//
// The lock is the system's advisory lock on the directory itself (nothing is created for
// it) and goes with the process, however it ends. A file system without such locks leaves
// the state at Unlocked: the process writes as before, unguarded. In the browser the page
// holds the save's Web Lock while it is open (web/index.html): a second tab or window is
// InUse the same way, and a browser without Web Locks leaves it Unlocked.
class DataDirectoryLock {
 public:
  enum class State { Unlocked, Held, InUse };

  // Takes the lock on the current PersistentData::Path() without waiting (the directory must
  // exist). Held: the leftovers of interrupted writes there are removed, since no other
  // process writes there now. InUse: `message` (when given) says so. Unlocked: the lock is
  // not available there; `message` says why.
  static State Acquire(std::string* message = nullptr);
  // Gives the lock back (Held), or forgets the refusal (InUse).
  static void Release();

  static State state();
  // True while another process holds the current data directory.
  static bool writesRefused();
  // "the data directory '<dir>' is in use by another thudder process"
  static std::string inUseMessage();
};

}  // namespace engine
