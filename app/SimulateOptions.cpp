#include "app/SimulateOptions.h"

#include <charconv>
#include <string_view>
#include <type_traits>
#include <utility>

namespace thudder {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string SimulateUsage() {
  return "usage: thudder simulate [options]\n"
         "Plays many flights headless through the game's own code and content, with fresh state\n"
         "per flight (no save is read or written), and prints per level and zone the distance,\n"
         "progression and score (min / median / p90 / max), the share of flights that advance,\n"
         "obstacle hits and balloons popped, then an economy summary.\n"
         "options:\n"
         "  --content DIR       content directory (default: the one found beside the executable)\n"
         "  --level I           only level I, counting from 1 (default: every level)\n"
         "  --zone NAME|all     only the meter zone NAME (default: all zones)\n"
         "  --power K           pin the kick-power upgrade level K, counting from 0\n"
         "  --multiplier K      pin the score-multiplier upgrade level K, counting from 0\n"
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
         "Exit status: 0 done, 1 flights failed or content faults, 2 usage error, 130 stopped by Ctrl+C.\n";
}

bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    std::string_view name = a, inlineValue;
    bool hasInline = false;
    if (a.rfind("--", 0) == 0) {
      if (size_t eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        inlineValue = a.substr(eq + 1);
        hasInline = true;
      }
    }
    auto value = [&](std::string_view& v) {
      if (hasInline) {
        v = inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto flagOnly = [&] {
      if (!hasInline) return true;
      error = std::string(name) + " takes no value";
      return false;
    };
    auto whole = [&](const char* what, int64_t least, auto& target) {
      std::string_view v;
      if (!value(v)) return false;
      std::remove_reference_t<decltype(target)> n{};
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
      if (v.empty()) return error = "--content needs a directory", false;
      out.contentDir = v;
    } else if (name == "--level") {
      int n = 0;
      if (!whole("a level number, at least 1", 1, n)) return false;
      out.level = n;
    } else if (name == "--zone") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--zone needs a zone name such as G, or all", false;
      out.zone = v;
    } else if (name == "--power" || name == "--multiplier") {
      int32_t n = 0;
      if (!whole("an upgrade level, at least 0", 0, n)) return false;
      (name == "--power" ? out.power : out.multiplier) = n;
    } else if (name == "--flights") {
      if (!whole("a whole number of flights, at least 1", 1, out.flights)) return false;
    } else if (name == "--seed") {
      if (!whole("a whole number", 0, out.seed)) return false;
    } else if (name == "--jobs") {
      if (!whole("a whole number of worker processes, at least 1", 1, out.jobs)) return false;
    } else if (name == "--economy") {
      if (!whole("a whole number of levels, at least 0", 0, out.economyPlays)) return false;
    } else if (name == "--svg") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--svg needs a file name", false;
      out.svgFile = v;
    } else if (name == "--replay") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--replay needs a flight id such as 1:G:17:0:0", false;
      out.replay = v;
    } else {
      error = "unknown argument '" + std::string(a) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace thudder
