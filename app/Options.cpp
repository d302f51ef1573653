/*
 * Turns the command line into an Options value and holds the usage text. Arguments walks argv one
 * step at a time, and ParseOptions chooses a branch by the current name, which then either pulls a
 * value or refuses one. Once a command word has been met, the arguments after it go to that
 * command instead: those of validate are parsed here, those of simulate are collected for its own
 * parser. The first fault ends the parse with false and a message in `error`, so `out` may then be
 * half filled.
 */
#include "app/Options.h"

#include <fmt/format.h>
#include <charconv>
#include <string_view>

#include "app/NamedValues.h"
#include "game/Scripts/Gameplay/PowerMeter.h"

namespace thudder {

// The zone list is built from kZoneNames and PowerMeter, so it follows the game's multipliers. The
// rest is fixed text: defaults such as 45 frames or 3 levels, and the screen names, must be
// changed here by hand when the code changes them.
std::string UsageText() {
  std::string zones;
  // {:g} drops trailing zeros, so a multiplier of 5.5 reads "x5.5" and one of 2.0 reads "x2". The
  // separator goes before every entry but the first.
  for (const ZoneName& z : kZoneNames)
    zones +=
        fmt::format("{}{} {} x{:g}", zones.empty() ? "" : ", ", z.name, z.colour, PowerMeter::MultiplierOf(z.name));
  return "usage: thudder [options]\n"
         "       thudder validate [DIR] [--content DIR]\n"
         "       thudder simulate [options]   (thudder simulate --help lists them)\n"
         "       thudder help\n"
         "options (a value follows as the next argument or after '=', as in --frames=10):\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "  --headless        run without a window\n"
         "  --screenshot FILE render offscreen and write the last frame to FILE (PNG)\n"
         "  --autoplay        with --screenshot: the pilot plays (taps start, the meter, continue)\n"
         "  --screen NAME     with --screenshot: take it --frames N (default 45) frames after the\n"
         "                    screen NAME (Initial, Gameplay, Finish, Upgrades) came on\n"
         "  --size WxH        window or screenshot size in pixels (default 540x960)\n"
         "  --frames N        stop after N frames (with --screenshot: frames to render, default 1)\n"
         "  --levels N        headless: stop after N finished levels (default 3 without --frames)\n"
         "  --zone NAME       headless: the pilot aims its tap at the meter zone NAME (see zones;\n"
         "                    several joined by '+', as LY+G, share the taps)\n"
         "  --sound           headless: play the sound through the sound device, the frames kept to\n"
         "                    the wall clock (to listen to, or record, a session)\n"
         "  --seed S          seed the random source\n"
         "  --data-dir DIR    persistent data directory\n"
         "  --content DIR     content directory\n"
         "  --dev NAME        run a developer entry (such as \"TEST Short\") after the first frame\n"
         "  --quiet           log warnings and errors only\n"
         "  --verbose         log the engine's detail too (devices, services, directories)\n"
         "commands:\n"
         "  validate [DIR]    check the content directory DIR and list every fault\n"
         "  simulate ...      play many flights headless and print their spread per level and zone\n"
         "keys (in the window):\n"
         "  tap, click, Space, Enter or a gamepad's A: tap\n"
         "  Esc               pause (as does leaving the window)\n"
         "  F11, Alt+Enter    fullscreen\n"
         "  Ctrl+Q            quit, the save written first (as does closing the window)\n"
         "zones of the power meter (--zone, upper or lower case), its bands from the ends to the\n"
         "middle, with the kick's multiplier:\n"
         "  " +
         zones +
         "\n"
         "output:\n"
         "  Standard output carries what the command is for: the level lines of --headless, the\n"
         "  reports of validate and simulate. The log (boot lines, saves, warnings) goes to\n"
         "  standard error. A headless level line reads\n"
         "    level 2  zone G  x5.5  distance 137 m  progression 0.91  score 240  currency 540  power 2  multiplier 1  "
         "flight 12.4 s\n"
         "  with the upgrade levels counted from 1, as the upgrade cards show them (\"Lv 1\").\n"
         "data directory:\n"
         "  --data-dir DIR, else THUDDER_DATA_DIR; for the window game then $XDG_DATA_HOME/thudder\n"
         "  (default ~/.local/share/thudder). --headless and --screenshot without either play on a\n"
         "  fresh temporary directory, removed at the end, and never touch the player's save.\n"
         "environment:\n"
         "  THUDDER_DATA_DIR    persistent data directory (--data-dir wins over it)\n"
         "  XDG_DATA_HOME       the window game without either: $XDG_DATA_HOME/thudder\n"
         "  THUDDER_CIPHER_KEY  key of the saved data's cipher, <64 hex digits>:<32 hex digits> (key,\n"
         "                      then vector); else cipher.key in the data directory\n"
         "exit status:\n"
         "  0  success (validate: the content is clean); a reader of standard output that goes away\n"
         "     early (thudder --headless | head -n 1) is no failure\n"
         "  1  failure (validate: faults found; no display for the window; the data directory cannot\n"
         "     be used; the pilot stopped; every save of the run failed; headless: the content did\n"
         "     not load whole, or none of its levels can be built)\n"
         "  2  usage error (an unknown option or command, a bad value, a malformed THUDDER_CIPHER_KEY,\n"
         "     a missing content directory)\n"
         "  130  simulate stopped by Ctrl+C (after printing what was gathered)\n";
}

namespace {

// Succeeds only when the number fits T and takes up the whole text. For "10x" from_chars stops at
// the 'x', so p is short of the end and the result is false, though `out` already holds 10. Empty
// text, a leading space or a '+' fail as well.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Walks the arguments, splitting `--name=value` into the name and its value.
class Arguments {
 public:
  // Keeps the pointer and hands out views into the argument strings, so argv must outlive this
  // object and whatever view was taken from it.
  Arguments(int argc, char** argv) : _argc(argc), _argv(argv) {}

  bool Next() {
    // Incrementing first skips argv[0], the program's own name.
    if (++_i >= _argc) return false;
    std::string_view a = _argv[_i];
    // Only arguments starting with "--" are split, and at the first '=': "--dev=a=b" has the name
    // "--dev" and the value "a=b", while a directory called "x=y" stays whole.
    size_t eq = a.starts_with("--") ? a.find('=') : std::string_view::npos;
    _name = eq == std::string_view::npos ? a : a.substr(0, eq);
    // An absent value and an empty one differ: "--content" leaves the optional unset, "--content="
    // sets it to an empty text. Value() then succeeds with "", so callers that cannot use an empty
    // value must refuse it themselves.
    _inline = eq == std::string_view::npos ? std::optional<std::string_view>() : a.substr(eq + 1);
    return true;
  }
  std::string_view name() const { return _name; }
  // The argument as given.
  std::string_view whole() const { return _argv[_i]; }
  // The option's value: after '=', else the next argument.
  bool Value(std::string_view& v, std::string& error) {
    // A value after '=' belongs to the current argument, so the position stays where it is.
    if (_inline) {
      v = *_inline;
      return true;
    }
    if (_i + 1 >= _argc) {
      error = "option " + std::string(_name) + " needs a value";
      return false;
    }
    // The next option is not this one's value: "--data-dir --levels 3" lacks a directory.
    if (std::string_view(_argv[_i + 1]).starts_with("--")) {
      error = "option " + std::string(_name) + " needs a value, but the next argument is the option " + _argv[_i + 1] +
              " (write " + std::string(_name) + "=VALUE for a value that starts with --)";
      return false;
    }
    // Moving the position on consumes the value, else Next() would return it as an option or
    // command. A single dash gets this far: in "--frames -5" the "-5" is taken as the value and
    // refused by the range check of --frames.
    v = _argv[++_i];
    return true;
  }
  // A flag: refuses a value given after '='.
  bool Flag(std::string& error) const {
    if (!_inline) return true;
    error = "option " + std::string(_name) + " takes no value";
    return false;
  }

 private:
  int _argc;
  char** _argv;
  // Index of the current argument; name() and whole() mean something only after Next() has
  // returned true.
  int _i = 0;
  std::string_view _name;
  std::optional<std::string_view> _inline;
};

// An argument after `validate`: DIR, --content DIR or --help.
bool ParseValidateArgument(Arguments& args, Options& out, std::string& error) {
  // Handles one argument per call; ParseOptions calls it for each argument that follows the word
  // validate.
  std::string_view a = args.name();
  std::string_view v;
  if (a == "--help" || a == "-h") {
    // Parsing goes on after this, so a faulty argument behind --help is still an error.
    out.commandHelp = true;
    return args.Flag(error);
  }
  if (a == "--content") {
    // This message replaces the one from Value(), so a missing value and an empty one read the
    // same.
    if (!args.Value(v, error) || v.empty()) {
      error = "validate: --content needs a directory";
      return false;
    }
    out.contentDir = v;
    return true;
  }
  if (a.starts_with("-")) {
    error = "validate: unknown option '" + std::string(a) + "'";
    return false;
  }
  // A directory already stored means this is the second one. A directory given by --content is
  // kept in a field of its own and does not count here.
  if (!out.validateDir.empty()) {
    error = "validate: give at most one content directory";
    return false;
  }
  out.validateDir = a;
  return true;
}

}  // namespace

// A repeated option overwrites its earlier value, except --dev, which adds to a list.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  Arguments args(argc, argv);
  while (args.Next()) {
    std::string_view a = args.name();
    std::string_view v;
    // The command is tested before any option name, so general options count only ahead of it:
    // "--quiet validate" sets quiet, while "validate --quiet" is an unknown option of validate.
    if (out.command == "validate") {
      if (!ParseValidateArgument(args, out, error)) return false;
    } else if (out.command == "simulate") {
      // The unsplit argument is stored, so "--name=value" reaches simulate in one piece, and a
      // --help placed here is left to simulate too.
      out.simulateArguments.emplace_back(args.whole());  // simulate reads its own
    } else if (a == "--help" || a == "-h" || a == "help") {
      out.help = true;
      if (!args.Flag(error)) return false;
    } else if (a == "--version") {
      out.version = true;
      if (!args.Flag(error)) return false;
    } else if (a == "--headless") {
      out.headless = true;
      if (!args.Flag(error)) return false;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!args.Value(v, error)) return false;
      // Zero is accepted and differs from leaving the option out: a headless run then plays no
      // frame, and a screenshot run still renders one.
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--levels") {
      int n = 0;
      if (!args.Value(v, error)) return false;
      // Unlike --frames, zero is refused here.
      if (!ParseNumber(v, n) || n < 1) {
        error = "--levels needs a whole number of levels, at least 1, not '" + std::string(v) + "'";
        return false;
      }
      out.levels = n;
    } else if (a == "--zone") {
      if (!args.Value(v, error)) return false;
      // Each part has to match: "g+dr" becomes "G+DR", but "LY+" has an empty last part, so the
      // whole result is empty and the option is refused.
      out.zone = MatchNames(kZoneNames, v);
      if (out.zone.empty()) {
        error = "--zone needs a zone of the power meter (" + JoinNames(kZoneNames) +
                ", or several joined by '+'), not '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--seed") {
      // Being unsigned, the type makes "-1" a parse failure instead of letting it wrap to a huge
      // seed.
      uint64_t s = 0;
      if (!args.Value(v, error)) return false;
      if (!ParseNumber(v, s)) {
        error = "--seed needs a whole number, not '" + std::string(v) + "'";
        return false;
      }
      out.seed = s;
    } else if (a == "--autoplay") {
      out.autoplay = true;
      if (!args.Flag(error)) return false;
    } else if (a == "--sound") {
      out.sound = true;
      if (!args.Flag(error)) return false;
    } else if (a == "--screen") {
      if (!args.Value(v, error)) return false;
      // The list's spelling is stored because the game compares it exactly with the UI state's
      // name: "gameplay" has to become "Gameplay" or the screen would never be recognised.
      out.screen = MatchName(kScreenNames, v);
      if (out.screen.empty()) {
        error = "--screen needs one of the screens " + JoinNames(kScreenNames) + ", not '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!args.Value(v, error)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      out.screenshot = v;
    } else if (a == "--size") {
      if (!args.Value(v, error)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // For "540x960" x is 3, giving "540" and "960". The npos test must come first, since x + 1
      // would wrap to 0 without it. "540x960x2" fails because "960x2" is not wholly a number, and
      // a capital X is not accepted as the separator.
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not '" + std::string(v) + "'";
        return false;
      }
      out.size = std::make_pair(w, h);
    } else if (a == "--data-dir") {
      if (!args.Value(v, error)) return false;
      // An empty directory would quietly fall back to the player's own.
      if (v.empty()) {
        error = "--data-dir needs a directory";
        return false;
      }
      out.dataDir = v;
    } else if (a == "--dev") {
      if (!args.Value(v, error)) return false;
      // Names are kept in the order given, which is the order the game runs them in after its
      // first frame. Whether an entry exists is found out only then.
      out.devCommands.emplace_back(v);
    } else if (a == "--content") {
      if (!args.Value(v, error)) return false;
      if (v.empty()) {
        error = "--content needs a directory";
        return false;
      }
      out.contentDir = v;
    } else if (a == "--quiet" || a == "--verbose") {
      (a == "--quiet" ? out.quiet : out.verbose) = true;
      if (!args.Flag(error)) return false;
    } else if (a == "validate" || a == "simulate") {
      // From the next argument on, the tests at the top of the loop take over.
      out.command = a;
    } else if (a.starts_with("-")) {
      // This catch-all has to stay behind the known options, or it would refuse them too.
      error = "unknown option '" + std::string(a) + "'";
      return false;
    } else {
      error = "unknown command '" + std::string(a) + "' (the commands are validate, simulate and help)";
      return false;
    }
  }
  // Checks between options wait for the end of the loop because the order is free: "--sound
  // --headless" is as valid as the reverse.
  if (out.quiet && out.verbose) {
    error = "give --quiet or --verbose, not both";
    return false;
  }
  // A window plays its sound anyway; a screenshot run draws no frame in real time.
  if (out.sound && (!out.headless || !out.screenshot.empty())) {
    error = "--sound is for --headless runs (a window plays its sound anyway)";
    return false;
  }
  return true;
}

}  // namespace thudder
