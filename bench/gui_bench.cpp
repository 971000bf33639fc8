// A full redraw of the machine's 800 x 480 screen through the kit's drawing
// pass into the shown frame, against the least any redraw costs: clearing
// the whole frame and copying it to the shown frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "peg/L32Screen.h"
#include "peg/PegBitmap.h"
#include "peg/PegFont.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// A panel as the screens have them: a fill, a frame, a title, two lines of
// text and two 32-bit pictures with a colour key, one of them grey.
class Panel : public PegThing {
public:
    // The picture is borrowed: Scene hands the same bitmap to all panels and destroys it only
    // after deleting their root.
    Panel(const PegRect& r, const PegBitmap* picture, int n)
        : PegThing(r)
        , mPicture(picture)
        , mN(n)
    {
    }
    void draw() override
    {
        PegScreen* s = screen();
        const PegRect r = outerRect();
        s->beginDraw(this);
        // mN % 5 shades the fill by taking 0x10 per step from each channel: step 0 gives 0xE0E8F0,
        // step 4 gives 0xA0A8B0. No channel drops below zero, so nothing borrows from its
        // neighbour.
        s->rectangle(
            r, PegColor(0x202020, 0xE0E8F0 - static_cast<std::uint32_t>(mN % 5) * 0x101010, PegColor::fill), 2);
        s->drawText(
            PegPoint { r.left + 6, r.top + 4 }, "Stitch length", PegColor(0x000040, 0, 0), peg::builtinFont16());
        // The space after \x80 ends the hex escape; without it the digits 12 would be read as part
        // of the character code.
        s->drawText(
            PegPoint { r.left + 6, r.top + 24 }, "2.5 mm \x80 12", PegColor(0x303030, 0, 0), peg::builtinFont13());
        s->drawText(PegPoint { r.left + 6, r.top + 40 }, "Width 5.0", PegColor(0x303030, 0, 0), peg::builtinFont13());
        // The pictures are 48 pixels square, so from bottom - 53 the last row lands on bottom - 6.
        // The columns run from left + 6 to left + 53 and from left + 62 to left + 109, inside the
        // 128 pixel panel.
        s->bitmap(PegPoint { r.left + 6, r.bottom - 53 }, mPicture, 0);
        s->bitmap(PegPoint { r.left + 62, r.bottom - 53 }, mPicture, 3);
        s->endDraw();
    }

private:
    const PegBitmap* mPicture;
    int mN;
};

struct Scene {
    Scene()
        : screen(PegRect(0, 0, kWidth - 1, kHeight))
    {
        root = new PegPresentationManager(PegRect(0, 0, kWidth - 1, kHeight));
        PegThing::install(&screen, &queue, root);
        picture = screen.createBitmap(48, 48, true);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                // Pixels more than 22 away from (24, 24) get the key colour, which leaves a disc.
                // The corner (0, 0) gives 1152 > 484 and is keyed; (24, 2) gives exactly 484 and
                // still belongs to the disc.
                const bool key = (x - 24) * (x - 24) + (y - 24) * (y - 24) > 22 * 22;
                // The largest coordinate gives 47 * 5 = 235, so red and green each stay within
                // their byte.
                picture->row32(y)[x]
                    = key ? picture->transparentColor : static_cast<std::uint32_t>(x * 5 << 16 | y * 5 << 8 | 0x60);
            }
        // Six by four panels of 128 x 112 over the whole screen.
        int n = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col, ++n) {
                // The last column starts at 664 and ends at 791, the last row starts at 358 and
                // ends at 469, so no panel is cut off by the screen edge.
                const int x = 4 + col * 132;
                const int y = 4 + row * 118;
                root->addChildAtEnd(new Panel(PegRect(x, y, x + 127, y + 111), picture, n), false);
            }
    }
    // The order matters: the panels hold the picture, and the bitmap goes back to the screen that
    // created it. The members queue and screen are destroyed after this body, so both outlive the
    // tree.
    ~Scene()
    {
        delete root;
        screen.destroyBitmap(picture);
    }
    void redraw()
    {
        // The whole screen is invalidated before each pass, so every iteration asks for the same
        // full area.
        screen.invalidate(screen.screenRect());
        root->draw();
    }

    L32Screen screen;
    PegMessageQueue queue;
    PegPresentationManager* root = nullptr;
    PegBitmap* picture = nullptr;
};

struct Baseline {
    // The extra row matches the Scene rectangle, whose bottom edge 480 is inclusive: 800 * 481
    // pixels. This member must stay ahead of shown, which is initialised as a copy of it.
    std::vector<std::uint32_t> drawing = std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * (kHeight + 1));
    std::vector<std::uint32_t> shown = drawing;
    void redraw()
    {
        std::memset(drawing.data(), 0x5A, drawing.size() * sizeof(std::uint32_t));
        std::memcpy(shown.data(), drawing.data(), drawing.size() * sizeof(std::uint32_t));
        // Nothing reads the copied frame, so without these two barriers the optimiser could drop
        // the work being timed.
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
};

void report(benchmark::State& state)
{
    // kIsRate divides the iterations by the elapsed seconds and kInvert turns the result over: 500
    // iterations in 2 s give 250 per second, shown as 4 ms.
    state.counters["time_per_redraw"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["redraws_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FullRedraw(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.redraw();
    report(state);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_BaselineClearAndCopy(benchmark::State& state)
{
    Baseline b;
    for (auto _ : state)
        b.redraw();
    report(state);
}
BENCHMARK(BM_BaselineClearAndCopy)->Unit(benchmark::kMillisecond);

// Milliseconds per redraw over rounds of about half a second each.
template <typename T> std::vector<double> rounds(T& subject, int count)
{
    std::vector<double> out;
    for (int r = 0; r < count; ++r) {
        int n = 0;
        const auto start = std::chrono::steady_clock::now();
        auto now = start;
        // The clock is read after each redraw, so the last one may overrun and its time still
        // counts. At 3 ms each, 167 redraws take 501 ms and give 3.0. As now equals start at
        // first, n is at least 1 at the division.
        while (now - start < std::chrono::milliseconds(500)) {
            subject.redraw();
            ++n;
            now = std::chrono::steady_clock::now();
        }
        out.push_back(std::chrono::duration<double, std::milli>(now - start).count() / n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Both sides in the same run, three rounds each, interleaved.
    Scene scene;
    Baseline base;
    std::vector<double> redraw, baseline;
    for (int i = 0; i < 3; ++i) {
        // Taking one round of each in turn spreads a drift in machine speed over both sides.
        redraw.push_back(rounds(scene, 1)[0]);
        baseline.push_back(rounds(base, 1)[0]);
    }
    // Once sorted, indices 0, 1 and 2 are the minimum, the median and the maximum.
    std::sort(redraw.begin(), redraw.end());
    std::sort(baseline.begin(), baseline.end());
    std::printf("\nFull redraw of %d x %d (24 panels), three rounds:\n", kWidth, kHeight);
    std::printf("  %-28s %9s %9s %9s %12s\n", "", "min ms", "median ms", "max ms", "redraws/s");
    std::printf(
        "  %-28s %9.3f %9.3f %9.3f %12.0f\n", "kit drawing pass", redraw[0], redraw[1], redraw[2], 1000.0 / redraw[1]);
    std::printf("  %-28s %9.3f %9.3f %9.3f %12.0f\n", "baseline: clear and copy", baseline[0], baseline[1], baseline[2],
        1000.0 / baseline[1]);
    // The goal is judged on the median and only printed; the exit status is 0 either way.
    std::printf("  ratio (median): %.1f; goal: a full redraw within 8 ms: %s\n", redraw[1] / baseline[1],
        redraw[1] <= 8.0 ? "met" : "NOT met");
    return 0;
}
