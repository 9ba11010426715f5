// render_snowfall: runs the saver's snow over a picture, as the full-screen
// saver would on a monitor of the picture's size, and writes it as an
// animation that plays at the real speed. The simulation runs at the
// picture's full size on steady 10 ms timer ticks; the frames may be scaled
// down. The same picture, options and seed give the same file, byte for byte.

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "tools/snowfall/ImageFiles.h"
#include "tools/snowfall/Snowfall.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kTicksPerSecond = 1000 / kTickMilliseconds;
constexpr int kProgressTicks = 10 * kTicksPerSecond;

// Printed with the name the program was started by (tools/snowfall.sh gives
// its own) and the two defaults.
const char kUsage[] =
    "usage: %s [OPTIONS] PICTURE ANIMATION\n"
    "\n"
    "Lets the saver's snow fall over PICTURE (any image ffmpeg reads: PNG, JPEG,\n"
    "BMP, GIF, TIFF, WebP, PPM, ...; its first frame, without transparency) on a\n"
    "monitor of the picture's size, and writes ANIMATION: a GIF (.gif) or an\n"
    "APNG (.png, .apng), played in a loop for ever at the real speed. A picture\n"
    "narrower than %d pixels gives snow over black, as the saver blanks a\n"
    "monitor that narrow. A run at a large picture's full width takes a while\n"
    "(half a minute for 30 s of 1920 x 1080): it says how far it has come.\n"
    "\n"
    "  --seconds N        the animation's length, 1..600 (default 30), in as\n"
    "                     many whole frames as fit\n"
    "  --frame-ticks N    timer ticks of 10 ms per frame, 2..100 (default 5: 20\n"
    "                     frames a second)\n"
    "  --width N          frames N pixels wide, the height in proportion, each\n"
    "                     pixel the average of those it covers (default: the\n"
    "                     picture's width; no wider)\n"
    "  --seed N           the random source's seed, 0..4294967295 (default 1)\n"
    "  --star-speed N     the saver's \"Star Speed\", 0..100 (default %d)\n"
    "  --star-number N    the saver's \"Star Number\", 0..100 (default %d)\n"
    "  --blank            the saver's \"Blank screen\": snow over black\n"
    "  --still FILE       also a PNG of the scene, as wide as the frames\n"
    "  --still-at S       the still's age in seconds, to the hundredth\n"
    "                     (default: the last frame's)\n"
    "  --help             print this and end\n";

struct Options {
    CSnowfallSettings settings;
    int nSeconds = 30;
    int nFrameTicks = 5;
    int nWidth = 0;  // 0: the picture's
    std::string strPicture;
    std::string strAnimation;
    std::string strStill;  // empty: no still
    int nStillTicks = -1;  // -1: the last frame's age
};

void PrintUsage(const char* name) {
    const CSnowfallSettings defaults;
    std::printf(kUsage, name, kWideScene, defaults.m_nStarSpeed, defaults.m_nStarNumber);
}

void Complain(const std::string& text) { std::fprintf(stderr, "render_snowfall: %s\n", text.c_str()); }

// A whole decimal number within low..high, and nothing after it.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= low && value <= high;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--blank") {
            options.settings.m_bBlankScreen = true;
            continue;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (positional == 0)
                options.strPicture = arg;
            else if (positional == 1)
                options.strAnimation = arg;
            else {
                error = "one picture and one animation, not also \"" + arg + "\"";
                return false;
            }
            ++positional;
            continue;
        }
        static const char* const kValueOptions[] = {"--seconds",    "--frame-ticks", "--width", "--seed",
                                                    "--star-speed", "--star-number", "--still", "--still-at"};
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions)) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        long long number = 0;
        const auto numberIn = [&](long long low, long long high) {
            if (ParseNumber(value, low, high, number)) return true;
            error = arg + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ", not \"" + value + "\"";
            return false;
        };
        if (arg == "--seconds") {
            if (!numberIn(1, 600)) return false;
            options.nSeconds = static_cast<int>(number);
        } else if (arg == "--frame-ticks") {
            // A frame shown for 10 ms or less is shown for 100 ms by browsers.
            if (!numberIn(2, 100)) return false;
            options.nFrameTicks = static_cast<int>(number);
        } else if (arg == "--width") {
            if (!numberIn(1, 1 << 30)) return false;
            options.nWidth = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!numberIn(0, 4294967295LL)) return false;
            options.settings.m_nSeed = static_cast<std::uint32_t>(number);
        } else if (arg == "--star-speed") {
            if (!numberIn(0, 100)) return false;
            options.settings.m_nStarSpeed = static_cast<int>(number);
        } else if (arg == "--star-number") {
            if (!numberIn(0, 100)) return false;
            options.settings.m_nStarNumber = static_cast<int>(number);
        } else if (arg == "--still") {
            options.strStill = value;
        } else {
            char* end = nullptr;
            const double seconds = std::strtod(value, &end);
            const double ticks = seconds * kTicksPerSecond;
            if (end == value || *end || !(seconds >= 0 && seconds <= 3600) ||
                std::fabs(ticks - std::round(ticks)) > 1e-6) {
                error = "--still-at takes seconds from 0 to 3600, to the hundredth, not \"" + std::string(value) + "\"";
                return false;
            }
            options.nStillTicks = static_cast<int>(std::lround(ticks));
        }
    }
    if (positional < 2) {
        error = "a picture and an animation to write are needed";
        return false;
    }
    return true;
}

// Made empty at once, so that a file that cannot be written is told before
// the run rather than after it.
bool MakeFile(const std::string& path, const char* what, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::string("cannot write the ") + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

bool Render(const Options& options, const CPicture& picture) {
    const int pictureWidth = picture.m_nWidth, pictureHeight = picture.m_nHeight;
    const int width = options.nWidth ? options.nWidth : pictureWidth;
    if (width > pictureWidth) {
        Complain("--width " + std::to_string(width) + " is wider than the picture (" + std::to_string(pictureWidth) +
                 ")");
        return false;
    }
    AnimationFormat format;
    AnimationFormatOf(options.strAnimation, format);
    if (pictureWidth < kWideScene)
        std::printf(
            "render_snowfall: the picture is %d pixels wide: the saver blanks a monitor narrower than %d, "
            "so the snow falls over black\n",
            pictureWidth, kWideScene);
    const int frames = options.nSeconds * kTicksPerSecond / options.nFrameTicks;
    const int lastFrameTicks = (frames - 1) * options.nFrameTicks;
    const bool still = !options.strStill.empty();
    const int stillTicks = options.nStillTicks < 0 ? lastFrameTicks : options.nStillTicks;
    const int endTicks = still ? std::max(lastFrameTicks, stillTicks) : lastFrameTicks;

    CAnimationWriter writer(options.strAnimation, format, pictureWidth, pictureHeight, width,
                            options.nFrameTicks * kTickMilliseconds);
    std::string error;
    // What a failed run made is removed: no file that looks written.
    const auto fail = [&]() {
        Complain(error);
        writer.Abandon();
        if (still) std::remove(options.strStill.c_str());
        return false;
    };
    if (!MakeFile(options.strAnimation, "animation", error) || (still && !MakeFile(options.strStill, "still", error)))
        return fail();
    int activeFlakes = 0, capacity = 0;
    for (int pass = 1; pass <= writer.Passes(); ++pass) {
        if (!writer.StartPass(error)) return fail();
        std::printf("render_snowfall: pass %d of %d (%s): %d.%02d s of snow on %d x %d\n", pass, writer.Passes(),
                    pass < writer.Passes() ? "the GIF's palette" : "the frames", endTicks / kTicksPerSecond,
                    endTicks % kTicksPerSecond, pictureWidth, pictureHeight);
        std::fflush(stdout);
        // Every pass runs the same snowfall from the start: the same frames.
        const bool lastPass = pass == writer.Passes();
        CSnowfall snowfall(picture, options.settings);
        snowfall.Paint();
        for (int tick = 0;; ++tick) {
            if (tick % options.nFrameTicks == 0 && tick <= lastFrameTicks && !writer.Add(snowfall.Picture())) break;
            if (lastPass && still && tick == stillTicks &&
                !WriteStill(options.strStill, snowfall.Picture(), width, error))
                return fail();
            if (tick == endTicks) break;
            if (tick > 0 && tick % kProgressTicks == 0) {
                std::printf("render_snowfall: pass %d of %d, %d s of %d.%02d simulated\n", pass, writer.Passes(),
                            tick / kTicksPerSecond, endTicks / kTicksPerSecond, endTicks % kTicksPerSecond);
                std::fflush(stdout);
            }
            snowfall.Tick();
        }
        if (!writer.EndPass(error)) return fail();
        activeFlakes = snowfall.Scene().ActiveFlakes();
        capacity = snowfall.Scene().Capacity();
    }
    std::printf("render_snowfall: %s: %d frames of %d x %d, %d ms each (%d s), %d of %d flakes active\n",
                options.strAnimation.c_str(), frames, width, ScaledHeight(pictureWidth, pictureHeight, width),
                options.nFrameTicks * kTickMilliseconds, options.nSeconds, activeFlakes, capacity);
    if (still)
        std::printf("render_snowfall: %s: the scene at %d.%02d s\n", options.strStill.c_str(),
                    stillTicks / kTicksPerSecond, stillTicks % kTicksPerSecond);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 0 && argv[0][0] ? argv[0] : "render_snowfall";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            PrintUsage(name);
            return 0;
        }
    Options options;
    std::string error;
    AnimationFormat format;
    if (ParseOptions(argc, argv, options, error) && !AnimationFormatOf(options.strAnimation, format))
        error = "the animation's name ends in .gif, .png or .apng, not \"" + options.strAnimation + "\"";
    if (!error.empty()) {
        Complain(error);
        Complain(std::string(name) + " --help lists the options");
        return kUsageExitCode;
    }
    // An encoder that stops early closes its pipe: that is reported, not fatal.
    signal(SIGPIPE, SIG_IGN);
    try {
        CPicture picture;
        if (!ReadPicture(options.strPicture, picture, error)) {
            Complain(error);
            return 1;
        }
        return Render(options, picture) ? 0 : 1;
    } catch (const std::bad_alloc&) {
        Complain("not enough memory for a picture of this size");
        return 1;
    }
}
