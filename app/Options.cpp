#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace thudder {

std::string UsageText() {
  return "usage: thudder [options]\n"
         "       thudder validate [DIR]\n"
         "       thudder simulate [options]   (thudder simulate --help lists them)\n"
         "options:\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "  --headless        run without a window\n"
         "  --screenshot FILE render offscreen and write the last frame to FILE (PNG)\n"
         "  --autoplay        with --screenshot: the pilot plays (taps start, the meter, continue)\n"
         "  --screen NAME     with --screenshot: take it --frames N (default 45) frames after the\n"
         "                    screen NAME (Initial, Gameplay, Finish, Upgrades) came on\n"
         "  --size WxH        window or screenshot size in pixels (default 540x960)\n"
         "  --frames N        stop after N frames (with --screenshot: frames to render, default 1)\n"
         "  --zone NAME       headless: the pilot aims its tap at the meter zone NAME (such as G)\n"
         "  --seed S          seed the random source\n"
         "  --data-dir DIR    persistent data directory\n"
         "  --content DIR     content directory\n"
         "  --dev NAME        run a developer entry (such as \"TEST Short\") after the first frame\n";
}

template <class T>
static bool ParseNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = "option " + std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (!out.command.empty()) {
      out.arguments.emplace_back(a);
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--levels") {
      int n = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, n) || n < 1) {
        error = "--levels needs a whole number of levels, at least 1, not '" + std::string(v) + "'";
        return false;
      }
      out.levels = n;
    } else if (a == "--zone") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--zone needs a zone name such as G";
        return false;
      }
      out.zone = v;
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, s)) {
        error = "--seed needs a whole number, not '" + std::string(v) + "'";
        return false;
      }
      out.seed = s;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--screen") {
      if (!value(v)) return false;
      out.screen = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      out.screenshot = v;
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not '" + std::string(v) + "'";
        return false;
      }
      out.size = std::make_pair(w, h);
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--dev") {
      if (!value(v)) return false;
      out.devCommands.emplace_back(v);
    } else if (a == "--content") {
      if (!value(v)) return false;
      out.contentDir = v;
    } else if (a == "validate" || a == "simulate") {
      out.command = a;
    } else {
      error = "unknown option '" + std::string(a) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace thudder
