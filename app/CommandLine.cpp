/*
 * Turns the argument list into an Options in one pass from left to right, then checks the pairs of
 * options that cannot go together. Each option that takes a value pulls it from the next argument,
 * and small helpers check numbers, sizes and empty texts. The first problem ends the parse with a
 * reason in the error text, which Game::Main prints above the usage text.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace haul {

namespace {

// The lower bound of --dt. Its error text spells the same number out as 0.000001, so the two
// change together.
constexpr double kShortestFrame = 1e-6;  // seconds

// Options whose value names a thing; an empty one would quietly mean something else (the
// first scene, the default store, the data folder found by search).
bool NonEmpty(const std::string& option, const std::string& value, const char* what, std::string& error) {
  if (!value.empty()) return true;
  error = option + " needs " + what + ", not an empty text";
  return false;
}

// Succeeds only when the text is a number from end to end: "12x" stops at the x, so p falls short
// of end. An empty text or a number too big for long long gives an error code. A minus sign is
// accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Splits at the first small x: "1280x720" gives 1280 and 720, "1280X720" is refused, and "1x2x3"
// fails because "2x3" is not a number. The outputs are written only when both sides pass, so a
// refusal leaves the caller's values as they were.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
  // The upper bound also keeps the narrowing to int below from losing anything.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

// The defaults quoted here, such as 600 frames and 1280x720, are typed by hand; they have to
// follow the initial values in Options.
const char* UsageText() {
  return "usage: haul [options]\n"
         "  --headless            run without a window for --frames frames\n"
         "  --scene NAME          start in that scene\n"
         "  --frames N            headless frames to run (default 600; with --input, to the\n"
         "                        script's last frame and two seconds beyond)\n"
         "  --dt SECONDS          frame time (default 1/60); in a window, each frame advances\n"
         "                        the game by it whatever the clock says\n"
         "  --screen WxH          headless screen size in pixels (default 1280x720)\n"
         "  --platform P          android, iphone, desktop or editor\n"
         "  --phone               the same as --platform android\n"
         "  --prefs PATH          preference store file; :memory: for a throwaway run\n"
         "  --input FILE          scripted input\n"
         "  --record FILE         record the input in the same format\n"
         "  --assets DIR          the game's data folder\n"
         "  --report              print a JSON report of the run as the last line\n"
         "  --no-ads              no advertisements: interstitials never load, no banner\n"
         "  --realtime            pace a headless run by the wall clock (frame time still --dt)\n"
         "  --set NAME=VALUE      override a setting of assets/settings.json for this run\n"
         "  --window WxH          window size in pixels, which is the screen (default 1280x720)\n"
         "  --fullscreen          fill the screen\n"
         "  --max-fps N           frames a second at most (default 60; 0 for no cap)\n"
         "  --screenshot FILE     save the last frame as PNG and stop (with --frames N)\n"
         "  --fps                 log frame times once a second\n";
}

// Writes into the options as it goes, so a repeated option replaces the earlier value, except
// --set, which adds to a list. After a failure the options hold whatever was read up to then.
// --help does not end the pass: an unknown option after it still fails.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. Whatever comes next is taken, dashes or not: "--scene --fps" asks for a scene called
    // "--fps". The reference a stays on the option itself, so later errors still name it.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--set") {
      if (!value(v)) return false;
      const auto eq = v.find('=');
      // Only the first equals sign splits: "A=b=c" sets A to "b=c". An empty value is let through,
      // an empty name is not.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs NAME=VALUE, not \"" + v + "\"";
        return false;
      }
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--phone") {
      o.platform = Platform::Android;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      // NonEmpty runs only after a value was found, so a missing value keeps its own error
      // message.
      if (!value(o.scene) || !NonEmpty(a, o.scene, "a scene name", error)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return false;
      }
      // Tells a typed 600 from the default 600. Without this flag a headless run with a script
      // takes its length from the script, and a window ignores the frame count.
      o.framesGiven = true;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      char* end = nullptr;
      // strtod reads as far as it can and leaves end there: at the start when there is no number,
      // at the "s" in "0.02s". It also accepts "inf" and "nan", which the finiteness test below
      // turns away.
      const double d = std::strtod(v.c_str(), &end);
      // Below a microsecond game time would stand nearly still, and 0 would stop it.
      if (end == v.c_str() || *end != '\0' || !std::isfinite(d) || d < kShortestFrame || d > 1) {
        error = "--dt needs seconds from 0.000001 to 1, not \"" + v + "\"";
        return false;
      }
      o.dt = static_cast<float>(d);
      o.dtGiven = true;
    } else if (a == "--screen") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.screenWidth, o.screenHeight)) {
        error = "--screen needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
        return false;
      }
      o.screenGiven = true;
    } else if (a == "--platform") {
      if (!value(v)) return false;
      // An empty result is what marks an unknown name, so the option is assigned first and tested
      // after.
      o.platform = PlatformFromName(v);
      if (!o.platform) {
        error = "--platform is android, iphone, desktop or editor, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--max-fps") {
      if (!value(v)) return false;
      // Read wide and range-checked before it is narrowed to int. 0 is valid and gives FramePacer
      // a zero period, meaning no cap.
      long long n = 0;
      if (!ParseInt(v, n) || n < 0 || n > 1000) {
        error = "--max-fps needs frames a second from 0 to 1000, not \"" + v + "\"";
        return false;
      }
      o.maxFps = static_cast<int>(n);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || !NonEmpty(a, o.screenshot, "a file to write", error)) return false;
    } else if (a == "--prefs") {
      if (!value(o.prefsPath) || !NonEmpty(a, o.prefsPath, "a file (or :memory:)", error)) return false;
    } else if (a == "--input") {
      if (!value(o.inputFile) || !NonEmpty(a, o.inputFile, "a file", error)) return false;
    } else if (a == "--record") {
      if (!value(o.recordFile) || !NonEmpty(a, o.recordFile, "a file", error)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets) || !NonEmpty(a, o.assets, "a folder", error)) return false;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Pairs are judged once the whole line is read, so their order does not matter: --headless
  // before or after --screenshot fails alike. --help lifts these checks, so the usage text is
  // still printed.
  if (!o.screenshot.empty() && o.headless && !o.help) {
    error = "--screenshot needs a window; it cannot go with --headless";
    return false;
  }
  // A window already keeps to the clock; --dt there is what sets the game's pace.
  if (o.realtime && !o.headless && !o.help) {
    error = "--realtime paces a headless run; a window keeps to the clock already";
    return false;
  }
  // A window's screen is the window; a second size would only be stretched over it.
  if (o.screenGiven && !o.headless && !o.help) {
    error = "--screen is the headless screen; a window's screen is its size (--window WxH)";
    return false;
  }
  return true;
}

}  // namespace haul
