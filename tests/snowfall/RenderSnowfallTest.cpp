#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SnowfallTestSupport.h"
#include "tools/snowfall/ChildProcess.h"
#include "tools/snowfall/ImageFiles.h"

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A binary PPM, which the renderer reads as it reads any picture.
void WritePpm(const std::string& path, const CPicture& picture) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << picture.m_nWidth << " " << picture.m_nHeight << "\n255\n";
    for (std::uint32_t pixel : picture.m_pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        file.write(rgb, 3);
    }
}

// What a file's own structure says about the animation it holds.
struct AnimationInfo {
    int width = 0, height = 0;
    std::vector<int> delays;  // milliseconds, one per frame
    int loops = -1;           // 0: for ever; -1: not said
};

std::uint32_t Le16(const Bytes& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | b[at + 1] << 8) : 0;
}
std::uint32_t Be16(const Bytes& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]) : 0;
}
std::uint32_t Be32(const Bytes& b, std::size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// GIF: the logical screen, a delay from each frame's graphic control
// extension, the loop count of the application extension.
bool ParseGif(const Bytes& b, AnimationInfo& info) {
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") return false;
    info.width = static_cast<int>(Le16(b, 6));
    info.height = static_cast<int>(Le16(b, 8));
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    const auto skipSubBlocks = [&]() {
        while (at < b.size() && b[at] != 0) at += b[at] + 1u;
        ++at;
    };
    int delay = -1;
    while (at < b.size()) {
        const std::uint8_t kind = b[at];
        if (kind == 0x3B) return true;
        if (kind == 0x21 && at + 2 < b.size()) {
            const std::uint8_t label = b[at + 1];
            at += 2;
            if (label == 0xF9) delay = static_cast<int>(Le16(b, at + 2)) * 10;
            if (label == 0xFF && at + 12 < b.size() &&
                std::string(b.begin() + at + 1, b.begin() + at + 12) == "NETSCAPE2.0")
                info.loops = static_cast<int>(Le16(b, at + 14));
            skipSubBlocks();
        } else if (kind == 0x2C && at + 10 < b.size()) {
            info.delays.push_back(delay);
            delay = -1;
            const std::uint8_t flags = b[at + 9];
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // the LZW code size
            skipSubBlocks();
        } else {
            return false;
        }
    }
    return false;
}

// APNG: the header's size, a delay from each frame control chunk, the plays
// of the animation control chunk.
bool ParseApng(const Bytes& b, AnimationInfo& info) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(signature.begin(), signature.end(), b.begin())) return false;
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::size_t length = Be32(b, at);
        const std::string type(b.begin() + at + 4, b.begin() + at + 8);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            info.width = static_cast<int>(Be32(b, data));
            info.height = static_cast<int>(Be32(b, data + 4));
        } else if (type == "acTL") {
            info.loops = static_cast<int>(Be32(b, data + 4));
        } else if (type == "fcTL") {
            const std::uint32_t numerator = Be16(b, data + 20), denominator = Be16(b, data + 22);
            info.delays.push_back(static_cast<int>(numerator * 1000 / (denominator ? denominator : 100)));
        } else if (type == "IEND") {
            return true;
        }
        at = data + length + 4;
    }
    return false;
}

// Every frame as a viewer shows it, decoded by ffmpeg.
std::vector<CPicture> DecodeFrames(const std::string& path, int width, int height) {
    CChildProcess decoder;
    std::string error;
    std::vector<CPicture> frames;
    if (!decoder.Start({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-i", "file:" + path, "-fps_mode",
                        "passthrough", "-f", "rawvideo", "-pix_fmt", "bgr0", "pipe:1"},
                       CChildProcess::Pipe::FromOutput, error)) {
        ADD_FAILURE() << error;
        return frames;
    }
    for (;;) {
        CPicture frame;
        frame.m_nWidth = width;
        frame.m_nHeight = height;
        frame.m_pixels.resize(static_cast<std::size_t>(width) * height);
        if (!decoder.Read(frame.m_pixels.data(), frame.m_pixels.size() * sizeof frame.m_pixels[0])) break;
        for (std::uint32_t& pixel : frame.m_pixels) pixel &= 0x00FFFFFF;
        frames.push_back(std::move(frame));
    }
    EXPECT_TRUE(decoder.Finish(error)) << "decoding " << path << ": " << error;
    return frames;
}

int DifferentPixels(const CPicture& a, const CPicture& b) {
    if (a.m_pixels.size() != b.m_pixels.size()) return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.m_pixels.size(); ++i) count += a.m_pixels[i] != b.m_pixels[i];
    return count;
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// A directory of its own under the test's temporary directory with the
// test picture in it, removed afterwards.
class RenderSnowfallTest : public testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override {
        std::string pattern = testing::TempDir() + "snowfall-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strDir = pattern + "/";
        m_picture = TestPicture(kWidth, kHeight);
        WritePpm(Path("picture.ppm"), m_picture);
    }
    void TearDown() override {
        if (!m_strDir.empty()) std::filesystem::remove_all(m_strDir);
    }

    std::string Path(const std::string& name) const { return m_strDir + name; }

    // Runs the renderer with these arguments, then the picture and the output.
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), RENDER_SNOWFALL);
        const std::string log = Path("output.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        RunResult result;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const Bytes output = ReadFile(log);
        result.output.assign(output.begin(), output.end());
        return result;
    }

    // The settings of every run below; short runs with plenty of snow.
    static CSnowfallSettings Settings(std::uint32_t seed = 11) {
        CSnowfallSettings settings;
        settings.m_nStarSpeed = 100;
        settings.m_nStarNumber = 20;
        settings.m_nSeed = seed;
        return settings;
    }
    static std::vector<std::string> SettingArgs(std::uint32_t seed = 11) {
        return {"--star-speed", "100", "--star-number", "20", "--seed", std::to_string(seed)};
    }
    std::vector<std::string> Args(std::vector<std::string> options, const std::string& output,
                                  std::uint32_t seed = 11) const {
        for (const std::string& arg : SettingArgs(seed)) options.push_back(arg);
        options.push_back(Path("picture.ppm"));
        options.push_back(Path(output));
        return options;
    }

    std::string m_strDir;  // ends in '/'
    CPicture m_picture;
};

// Each frame is the saver's picture after its number of ticks, shown for as
// long as those ticks take, and the animation plays for ever; the size stays.
TEST_F(RenderSnowfallTest, EachFrameIsTheSaversPictureAtItsAgeShownForItsTicks) {
    struct Case {
        const char* output;
        int seconds;
        int frameTicks;
    };
    // A GIF keeps every colour where there are few, as here.
    const Case cases[] = {{"snow.png", 1, 4}, {"snow.gif", 1, 5}, {"SNOW.APNG", 2, 25}, {"long.gif", 2, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const RunResult run = Run(
            Args({"--seconds", std::to_string(c.seconds), "--frame-ticks", std::to_string(c.frameTicks)}, c.output));
        ASSERT_EQ(run.exitCode, 0) << run.output;

        const int frames = c.seconds * 100 / c.frameTicks;
        const Bytes file = ReadFile(Path(c.output));
        AnimationInfo info;
        const bool gif = std::string(c.output).find(".gif") != std::string::npos;
        ASSERT_TRUE(gif ? ParseGif(file, info) : ParseApng(file, info));
        EXPECT_EQ(info.width, kWidth);
        EXPECT_EQ(info.height, kHeight);
        EXPECT_EQ(info.loops, 0);
        EXPECT_EQ(info.delays, std::vector<int>(static_cast<std::size_t>(frames), c.frameTicks * 10));

        std::vector<int> ages;
        for (int i = 0; i < frames; ++i) ages.push_back(i * c.frameTicks);
        const std::vector<CPicture> expected = SnowfallPictures(m_picture, Settings(), ages);
        const std::vector<CPicture> decoded = DecodeFrames(Path(c.output), kWidth, kHeight);
        ASSERT_EQ(decoded.size(), expected.size());
        for (std::size_t i = 0; i < decoded.size(); ++i)
            EXPECT_EQ(DifferentPixels(decoded[i], expected[i]), 0) << "frame " << i << ", " << ages[i] << " ticks";
        // The snow moved: the frames are not all one picture.
        EXPECT_GT(DifferentPixels(decoded.front(), decoded.back()), 0);
    }
}

// Frames scaled down are as high as the proportions say, each pixel the
// average of the pixels it covers.
TEST_F(RenderSnowfallTest, ScaledFramesAverageThePixelsTheyCover) {
    for (const char* output : {"small.png", "small.gif"}) {
        SCOPED_TRACE(output);
        const RunResult run = Run(Args({"--seconds", "1", "--frame-ticks", "50", "--width", "400"}, output));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<CPicture> decoded = DecodeFrames(Path(output), 400, 300);
        ASSERT_EQ(decoded.size(), 2u);
        const CPicture expected = SnowfallPictures(m_picture, Settings(), {50})[0];
        int far = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                for (int shift : {0, 8, 16}) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum +=
                                expected.m_pixels[static_cast<std::size_t>(2 * y + dy) * kWidth + 2 * x + dx] >> shift &
                                0xFF;
                    const int got = decoded[1].m_pixels[static_cast<std::size_t>(y) * 400 + x] >> shift & 0xFF;
                    far += std::abs(got - sum / 4) > 2;
                }
        EXPECT_EQ(far, 0);
    }
}

// The still is the saver's picture at the age asked for, the last frame's by
// default, also past the animation's end.
TEST_F(RenderSnowfallTest, TheStillIsTheSaversPictureAtItsAge) {
    struct Case {
        const char* age;  // null: none given
        int ticks;
    };
    const Case cases[] = {{"0.37", 37}, {nullptr, 95}, {"1.5", 150}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age ? c.age : "the default");
        std::vector<std::string> options = {"--seconds", "1", "--frame-ticks", "5", "--still", Path("still.png")};
        if (c.age) options.insert(options.end(), {"--still-at", c.age});
        const RunResult run = Run(Args(options, "snow.gif"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        CPicture still;
        std::string error;
        ASSERT_TRUE(ReadPicture(Path("still.png"), still, error)) << error;
        EXPECT_EQ(DifferentPixels(still, SnowfallPictures(m_picture, Settings(), {c.ticks})[0]), 0);
    }
}

TEST_F(RenderSnowfallTest, TheSameSeedGivesTheSameFileAndAnotherSeedAnother) {
    for (const char* format : {"gif", "png"}) {
        SCOPED_TRACE(format);
        const std::string names[] = {std::string("a.") + format, std::string("b.") + format,
                                     std::string("c.") + format};
        const std::uint32_t seeds[] = {5, 5, 6};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(Run(Args({"--seconds", "1", "--width", "600"}, names[i], seeds[i])).exitCode, 0);
        const Bytes first = ReadFile(Path(names[0]));
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == ReadFile(Path(names[1])));
        EXPECT_FALSE(first == ReadFile(Path(names[2])));
    }
}

// A run that cannot do what it was asked says why, ends with a non-zero
// code and leaves no animation behind.
TEST_F(RenderSnowfallTest, AFailedRunSaysWhyAndLeavesNoAnimation) {
    std::ofstream(Path("garbage.png")) << "this is not a picture";
    std::filesystem::create_directory(Path("folder.png"));
    const std::string picture = Path("picture.ppm"), output = Path("out.gif");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{Path("missing.png"), output}, 1, "cannot open the picture " + Path("missing.png") + ": No such file"},
        {{Path("garbage.png"), output}, 1, "cannot decode the picture " + Path("garbage.png")},
        {{Path("folder.png"), output}, 1, "cannot decode the picture " + Path("folder.png")},
        {{picture, Path("no/such/folder/out.gif")}, 1, "cannot write the animation " + Path("no/such/folder/out.gif")},
        {{"--seconds", "1", "--still", Path("no/such/folder/still.png"), picture, output}, 1, "cannot write the still"},
        {{"--width", "801", picture, output}, 1, "--width 801 is wider than the picture (800)"},
        {{picture, Path("out.mp4")}, 2, "the animation's name ends in .gif, .png or .apng"},
        {{picture}, 2, "a picture and an animation to write are needed"},
        {{picture, output, Path("more.gif")}, 2, "one picture and one animation, not also"},
        {{"--seconds", "0", picture, output}, 2, "--seconds takes a whole number from 1 to 600"},
        {{"--frame-ticks", "1", picture, output}, 2, "--frame-ticks takes a whole number from 2 to 100"},
        {{"--star-number", "101", picture, output}, 2, "--star-number takes"},
        {{"--seed", "-1", picture, output}, 2, "--seed takes"},
        {{"--still-at", "0.005", picture, output}, 2, "--still-at takes"},
        {{"--snow", picture, output}, 2, "unknown option \"--snow\""},
        {{picture, output, "--seconds"}, 2, "--seconds needs a value"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += " " + arg;
        SCOPED_TRACE(line);
        const RunResult run = Run({c.args.begin(), c.args.end()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find("render_snowfall: " + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(output));
        // A wrong command line gets a pointer to the options, not all of them.
        if (c.exitCode == 2) {
            EXPECT_NE(run.output.find("render_snowfall: " RENDER_SNOWFALL " --help lists the options"),
                      std::string::npos)
                << run.output;
            EXPECT_EQ(run.output.find("usage:"), std::string::npos) << run.output;
        }
    }
}

// The saver blanks a monitor narrower than 800 pixels; the renderer does as
// it does and says so, in its usage too.
TEST_F(RenderSnowfallTest, ANarrowPictureIsSaidToGiveSnowOverBlack) {
    const char note[] =
        "render_snowfall: the picture is 799 pixels wide: the saver blanks a monitor narrower than "
        "800, so the snow falls over black";
    WritePpm(Path("narrow.ppm"), TestPicture(799, 600));
    const RunResult narrow = Run({"--seconds", "1", Path("narrow.ppm"), Path("narrow.gif")});
    ASSERT_EQ(narrow.exitCode, 0) << narrow.output;
    EXPECT_NE(narrow.output.find(note), std::string::npos) << narrow.output;
    const RunResult wide = Run({"--seconds", "1", Path("picture.ppm"), Path("wide.gif")});
    ASSERT_EQ(wide.exitCode, 0) << wide.output;
    EXPECT_EQ(wide.output.find("pixels wide"), std::string::npos) << wide.output;

    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.find("usage: " RENDER_SNOWFALL " [OPTIONS] PICTURE ANIMATION"), 0u) << help.output;
    EXPECT_NE(help.output.find("narrower than 800 pixels gives snow over black"), std::string::npos) << help.output;
}

}  // namespace
