/*
 * Turns the argument list into a LaunchOptions, or into one error text that names the first
 * problem found. ParseLaunchOptions walks the arguments once, checks each value as it is read, and
 * stops at the first bad one. Only when every argument was understood does CombinationProblem look
 * at the options together, so their order on the line does not matter to it. Language and ad mode
 * are checked here but kept as text, which RunGame converts again when it applies them.
 */
#include "host/LaunchOptions.h"

#include <charconv>

#include "app/ads/DesktopAdSettings.h"

namespace Kestrun {

namespace {

// Succeeds only when the whole text is one number that fits T. from_chars skips no spaces and
// takes no plus sign, and it accepts a minus only for signed types. "12" passes; "12a" stops
// before the end, "" has no digits and an overflow sets ec, so all three fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// Options that are each fine but do not go together, or not yet.
std::string CombinationProblem(const LaunchOptions& o) {
    // The checks run in order and the first that applies is reported. Optional values are tested
    // for being given, not for being non-zero, so --frames 0 still counts as --frames.
    if (o.headless && !o.screenshot.empty())
        return "--screenshot needs a renderer and cannot be combined with --headless";
    if (o.stages && !o.autoplay) return "--stages only counts with --autoplay";
    // The picture is of the last frame, and a bot that finishes leaves no last frame to draw.
    if (o.autoplay && !o.screenshot.empty() && !o.frames)
        return "--autoplay with --screenshot needs --frames (the picture is of that frame)";
    if (!o.report.empty() && !o.autoplay) return "--report is written by --autoplay and needs it";
    if (o.checkStages && (o.autoplay || !o.screenshot.empty() || o.frames))
        return "--check-stages runs on its own (not with --autoplay, --screenshot or --frames)";
    if (!o.screenshotDir.empty() && !o.autoplay)
        return "--screenshot-dir is written by --autoplay (one picture per stage) and needs it";
    // Reached with a picture folder only when autoplay is on, since the check above has returned
    // otherwise.
    if (!o.screenshotDir.empty() && o.headless)
        return "--screenshot-dir needs a renderer and cannot be combined with --headless";
    // Testing the width is enough: the parser sets width and height together or not at all.
    if (o.windowWidth && o.headless)
        return "--window-size needs a window and cannot be combined with --headless";
    return {};
}

// "WxH" with both sides whole numbers from kMinWindowSide to kMaxWindowSide.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// Splits at the first lowercase x and needs a whole number on each side. "1280x720" gives 1280 and
// 720; "1280x720x2" fails because "720x2" is not a number, and "63x720" fails the lower limit. The
// outputs may already be written when this returns false, so callers must use them only on
// success.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return false;
    return width >= kMinWindowSide && width <= kMaxWindowSide && height >= kMinWindowSide &&
           height <= kMaxWindowSide;
}

}  // namespace

// Matches the whole code against the table after lowering its letters, so "ZH-Hans" finds zh-hans
// while plain "zh" finds nothing. Table entries must be lowercase or they can never match.
std::optional<Quillnest::Statics::SystemLanguage> LanguageForCode(std::string_view code) {
    using L = Quillnest::Statics::SystemLanguage;
    struct Entry {
        std::string_view code;
        L language;
    };
    static constexpr Entry kCodes[] = {
        {"en", L::English},
        {"ko", L::Korean},
        {"ja", L::Japanese},
        {"zh-hans", L::ChineseSimplified},
        {"zh-hant", L::ChineseTraditional},
        {"de", L::German},
        {"fr", L::French},
        {"es", L::Spanish},
        {"pt", L::Portuguese},
        {"it", L::Italian},
        {"ru", L::Russian},
        {"tr", L::Turkish},
        {"th", L::Thai},
        {"vi", L::Vietnamese},
        {"id", L::Indonesian},
        {"hi", L::Hindi},
    };
    std::string lower(code);
    // Lowers ASCII letters by hand, which keeps the result independent of the C locale.
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (const Entry& e : kCodes)
        if (e.code == lower) return e.language;
    return std::nullopt;
}

// Several facts here are copies that must be changed along with their source: the language codes
// from the table above, the window limits' accepted form, the 600 default frames and the exit
// codes from RunGame.
std::string LaunchUsage() {
    return "Usage: kestrun [options]\n"
           "  --headless          run without a window (600 frames unless --frames or --autoplay)\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed the random source (same seed, same run)\n"
           "  --data-dir D        keep the profile and settings in folder D\n"
           "  --assets D          read the game's assets from folder D\n"
           "  --scene NAME        open scene NAME instead of the first scene of the build\n"
           "                      (one of the build opens once the loader has started the services)\n"
           "  --screenshot FILE   render offscreen and write a PNG after the last frame\n"
           "                      (needs a renderer: not with --headless; with --autoplay, --frames)\n"
           "  --no-analytics      write no analytics for this run\n"
           "  --ads MODE          how the desktop ads behave: fill, nofill, fail, skip, slow\n"
           "  --autoplay          a bot plays from the lobby through the stages (in the window\n"
           "                      so you can watch, or with --headless)\n"
           "  --stages N          with --autoplay: stop after N stages\n"
           "  --report FILE       with --autoplay: one JSON line per stage played\n"
           "  --check-stages      build every stage headless and check it can be played\n"
           "                      through; one line per stage, exit 1 when one fails\n"
           "  --screenshot-dir D  with --autoplay, in the window: a PNG of each stage's end\n"
           "                      screen in folder D (stage_01.png, stage_02.png, ...)\n"
           "  --window-size WxH   the window's size in pixels (default 540x960), e.g. 1280x720\n"
           "  --lang CODE         the game's language: en, ko, ja, zh-hans, zh-hant, de, fr,\n"
           "                      es, pt, it, ru, tr, th, vi, id, hi\n"
           "  --help              show this help\n"
           "  --version           show the version\n"
           "Exit status: 0 done, 1 the run failed (no screenshot written, an autoplay stage\n"
           "failed or left no picture), 2 the run could not start (a bad option, no assets,\n"
           "a first scene that cannot be read).\n";
}

// On an error the options hold whatever was read before it, so check the error text before using
// them. An option given twice keeps its last value. The list is expected without the program name,
// because the first element is already treated as an option.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParse result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop index past it, so the loop does not read it
        // as an option. The text is taken as it is, even when it starts with dashes. The reference
        // to the option name still points at the old element, so later error texts name the option
        // and not its value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Accepts zero as well as positive numbers. The option is set only after the check, so a
        // refused value leaves it as it was.
        auto positive = [&](std::optional<int>& out) {
            std::string text;
            if (!value(text)) return false;
            int n = 0;
            if (!ParseNumber(text, n) || n < 0) {
                result.error = a + " needs a whole number of 0 or more, not \"" + text + "\"";
                return false;
            }
            out = n;
            return true;
        };
        bool ok = true;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--no-analytics")
            o.noAnalytics = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--check-stages")
            o.checkStages = true;
        else if (a == "--help" || a == "-h")
            o.showHelp = true;
        else if (a == "--version")
            o.showVersion = true;
        else if (a == "--frames")
            ok = positive(o.frames);
        else if (a == "--stages")
            ok = positive(o.stages);
        else if (a == "--seed") {
            std::string text;
            uint32_t s = 0;
            ok = value(text);
            // Parsing into an unsigned 32-bit number enforces the range by itself: 4294967295
            // passes, while 4294967296 overflows and -1 is refused for its sign.
            if (ok && !ParseNumber(text, s)) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                ok = false;
            }
            if (ok) o.seed = s;
        } else if (a == "--data-dir")
            ok = value(o.dataDir);
        else if (a == "--assets")
            ok = value(o.assetsDir);
        else if (a == "--scene")
            ok = value(o.scene);
        else if (a == "--screenshot")
            ok = value(o.screenshot);
        else if (a == "--report")
            ok = value(o.report);
        else if (a == "--screenshot-dir")
            ok = value(o.screenshotDir);
        else if (a == "--lang") {
            ok = value(o.lang);
            // Checked now so that an unknown code ends the parse with an error; RunGame would
            // otherwise skip it silently.
            if (ok && !LanguageForCode(o.lang)) {
                result.error = "--lang needs a language code such as en or ko, not \"" + o.lang + "\"";
                ok = false;
            }
        } else if (a == "--window-size") {
            std::string text;
            int width = 0, height = 0;
            ok = value(text);
            if (ok && !ParseWindowSize(text, width, height)) {
                result.error =
                    "--window-size needs WIDTHxHEIGHT, each from 64 to 8192 pixels, not \"" + text + "\"";
                ok = false;
            }
            // Both sides are stored together, which CombinationProblem relies on when it tests
            // only the width.
            if (ok) {
                o.windowWidth = width;
                o.windowHeight = height;
            }
        } else if (a == "--ads") {
            ok = value(o.ads);
            // The mode's text is stored before this check, so after an error it still holds the
            // refused word.
            if (ok && !Quillnest::Ads::ParseAdServiceMode(o.ads)) {
                result.error = "--ads needs one of fill, nofill, fail, skip, slow, not \"" + o.ads + "\"";
                ok = false;
            }
        } else {
            result.error = "unknown option " + a;
            ok = false;
        }
        // The first bad argument ends the parse, so its error is never replaced by a later one or
        // by the combination check.
        if (!ok) return result;
    }
    // Asking for help or the version is always answered.
    if (!o.showHelp && !o.showVersion) result.error = CombinationProblem(o);
    return result;
}

}  // namespace Kestrun
