/*
 * Turns the arguments of the simulate sub-command into a SimulateOptions, and holds the usage text
 * that describes them. ParseSimulateOptions walks the list once: it splits an argument into a name
 * and an optional inline value, and the matching branch then fetches its value through small local
 * helpers that share the loop index. The first fault ends the walk with a message in `error`, and
 * what earlier arguments set stays in `out`. A repeated option overwrites its earlier value.
 * Upgrade levels are counted from 1 on the command line and stored as indexes from 0.
 */
#include "app/SimulateOptions.h"

#include <charconv>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/NamedValues.h"

namespace thudder {

namespace {

// Accepts the text only when all of it is one number that fits T: "12x", " 12", "+12" and the
// empty text are refused, and so is "-1" for an unsigned T. `out` may already hold 12 after "12x"
// was refused, so use it only when this returns true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

// The defaults in this text are written by hand; change them together with the initialisers in
// SimulateOptions and the branches of ParseSimulateOptions.
std::string SimulateUsage() {
  return "usage: thudder simulate [options]\n"
         "Plays many flights headless through the game's own code and content, with fresh state\n"
         "per flight (no save is read or written), and prints per level and zone the distance,\n"
         "progression and score (min / median / p90 / max), the share of flights that advance,\n"
         "obstacle hits and balloons popped, then an economy summary.\n"
         "options:\n"
         "  --content DIR       content directory (default: the one found beside the executable)\n"
         "  --level I           only level I, counting from 1 (default: every level)\n"
         "  --zone NAME|all     only the meter zone NAME, upper or lower case (default: all zones;\n"
         "                      thudder --help explains the names)\n"
         "  --power K           pin the kick-power upgrade level K, counting from 1 as the upgrade\n"
         "                      cards show it (\"Lv 1\"); the table's P column\n"
         "  --multiplier K      pin the score-multiplier upgrade level K, counting from 1; the M column\n"
         "                      (unpinned upgrades step through their levels, one row each)\n"
         "  --flights N         flights per level, zone and upgrade level (default 20)\n"
         "  --seed S            the flights use the seeds S, S+1, ... (default 1)\n"
         "  --jobs J            worker processes (default: one per core); results do not depend on J\n"
         "  --economy N         levels per economy run (default 20; 0: no economy summary)\n"
         "  --json              print the results as one JSON document\n"
         "  --markdown          print the balance table in Markdown (docs/balance.md); its\n"
         "                      economy runs aim at the middle zones (LY and G)\n"
         "  --svg FILE          draw the distance distributions per zone into FILE\n"
         "  --replay ID         replay one flight, ID = LEVEL:ZONE:SEED[:POWER:MULTIPLIER] as the\n"
         "                      table prints them: on screen in a window, then prints its hits\n"
         "                      and its final distance\n"
         "  --headless          replay without a window (also: thudder --headless simulate ...)\n"
         "  --clip FILE         with --replay: write the flight as a WebM clip (540x960, 30 frames a\n"
         "                      second, with its sound, at most 20 s) instead of showing it\n"
         "Exit status: 0 done, 1 flights failed or content faults, 2 usage error, 130 stopped by Ctrl+C.\n";
}

bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    std::string_view name = a, inlineValue;
    bool hasInline = false;
    if (a.rfind("--", 0) == 0) {
      // Only the first '=' splits, so --svg=a=b.svg gives the name --svg and the value a=b.svg.
      if (size_t eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        inlineValue = a.substr(eq + 1);
        hasInline = true;
      }
    }
    // Fetches the current option's value, from behind the '=' or from the next argument. An inline
    // value may be empty, as in --zone=, which is why the callers that take text check for that
    // themselves.
    auto value = [&](std::string_view& v) {
      if (hasInline) {
        v = inlineValue;
        return true;
      }
      // The next option is not this one's value (a value starting with -- takes the '=' form).
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = std::string(name) + " needs a value" +
                (i + 1 < args.size() ? ", but the next argument is the option " + args[i + 1] : "");
        return false;
      }
      // Moving the loop's own index on keeps the value from being read as an option in the next
      // round.
      v = args[++i];
      return true;
    };
    // Refuses --json=1 and the like, so a switch never drops a value silently.
    auto flagOnly = [&] {
      if (!hasInline) return true;
      error = std::string(name) + " takes no value";
      return false;
    };
    // The type of `target` sets the upper limit: 3000000000 is too large for the int behind
    // --flights but fits the 64-bit seed.
    auto whole = [&](const char* what, int64_t least, auto& target) {
      std::string_view v;
      if (!value(v)) return false;
      // Parsing goes into a local number first, so a refused value leaves the target as it was.
      std::remove_reference_t<decltype(target)> n{};
      // cmp_less compares by value, also where the target is unsigned and `least` is signed.
      if (!ParseNumber(v, n) || std::cmp_less(n, least)) {
        error = std::string(name) + " needs " + what + ", not '" + std::string(v) + "'";
        return false;
      }
      target = n;
      return true;
    };
    std::string_view v;
    if (name == "--help" || name == "-h") {
      if (!flagOnly()) return false;
      // Parsing goes on after --help, so a faulty argument behind it still makes the call fail.
      out.help = true;
    } else if (name == "--headless") {
      if (!flagOnly()) return false;
      out.headless = true;
    } else if (name == "--json") {
      if (!flagOnly()) return false;
      out.json = true;
    } else if (name == "--markdown") {
      if (!flagOnly()) return false;
      out.markdown = true;
    } else if (name == "--content") {
      if (!value(v)) return false;
      // The comma expression sets the message first and then returns false.
      if (v.empty()) return error = "--content needs a directory", false;
      out.contentDir = v;
    } else if (name == "--level") {
      // The option itself is a std::optional, which the number parser cannot fill, so a plain int
      // takes the value first.
      int n = 0;
      if (!whole("a level number, at least 1", 1, n)) return false;
      out.level = n;
    } else if (name == "--zone") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--zone needs a zone name such as G, or all", false;
      // "ALL" becomes "all", the spelling of the default. Other names are stored as typed and are
      // not checked here.
      out.zone = EqualsIgnoringCase(v, "all") ? "all" : std::string(v);
    } else if (name == "--power" || name == "--multiplier") {
      // Both upgrade options share this branch; --power 1 is stored as index 0.
      int32_t n = 0;
      if (!whole("an upgrade level, at least 1", 1, n)) return false;
      (name == "--power" ? out.power : out.multiplier) = n - 1;
    } else if (name == "--flights") {
      if (!whole("a whole number of flights, at least 1", 1, out.flights)) return false;
    } else if (name == "--seed") {
      if (!whole("a whole number", 0, out.seed)) return false;
    } else if (name == "--jobs") {
      // The 0 that means one worker per core is refused here; it is reached only by leaving the
      // option out.
      if (!whole("a whole number of worker processes, at least 1", 1, out.jobs)) return false;
    } else if (name == "--economy") {
      if (!whole("a whole number of levels, at least 0", 0, out.economyPlays)) return false;
    } else if (name == "--svg") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--svg needs a file name", false;
      out.svgFile = v;
    } else if (name == "--replay") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--replay needs a flight id such as 1:G:17:1:1", false;
      out.replay = v;
    } else if (name == "--clip") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--clip needs a file name", false;
      out.clipFile = v;
    } else {
      error = "unknown argument '" + std::string(a) + "'";
      return false;
    }
  }
  // Checked after the loop so that --clip may stand before --replay.
  if (!out.clipFile.empty() && out.replay.empty()) return error = "--clip needs --replay ID", false;
  return true;
}

}  // namespace thudder
