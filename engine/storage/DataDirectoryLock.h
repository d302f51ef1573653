#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on the persistent data directory, so that one game process at a time
// writes there. The first process to ask takes it and holds it until it ends (or calls
// Release); a second process on the same directory finds it in use and runs without
// writing: while the directory it asked about is the current one, writesRefused() is true
// and the file layer refuses every write there with refusalMessage().
//
// The lock is the system's advisory lock on the file kLockFileName in the directory (made
// when missing, never removed), so it goes with the process however it ends. It guards the
// path, not the directory that happened to be there: writesRefused() looks again, before
// every write, whether the lock file at the path is still the one held. When it is not (the
// directory was moved away or replaced, the file removed), another process may have taken
// the path and saved there, so this one writes nothing more (one error is logged). A file system without such
// locks leaves the state at Unlocked: the process writes as before, unguarded. In the browser
// the page holds the save's Web Lock while it is open (web/index.html): a second tab or window
// is InUse the same way, and a browser without Web Locks leaves it Unlocked.
class DataDirectoryLock {
 public:
  enum class State { Unlocked, Held, InUse };

  // What Acquire found, and for InUse and Unlocked the message that says so (empty when Held).
  struct Outcome {
    State state;
    std::string message;
  };

  static constexpr const char* kLockFileName = "thudder.lock";

  // Takes the lock on the current PersistentData::Path() without waiting (the directory must
  // exist). Held: the leftovers of interrupted writes there are removed, since no other
  // process writes there now. InUse: the message says so. Unlocked: the lock is not
  // available there; the message says why.
  static Outcome Acquire();
  // Gives the lock back (Held), or forgets the refusal (InUse).
  static void Release();

  static State state();
  // True while another process holds the current data directory, or once the held lock was
  // found moved away from its path. Checks a held lock again first, as described above.
  static bool writesRefused();
  // Why writes are refused: inUseMessage(), or that the directory was moved or replaced.
  static std::string refusalMessage();
  // "the data directory '<dir>' is in use by another thudder process"
  static std::string inUseMessage();
};

}  // namespace engine
