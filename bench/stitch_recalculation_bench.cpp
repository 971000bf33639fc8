// The stitch recalculation engine on a 100,000-stitch design of satin columns
// and fills, scaled by 1.5, by 4 x 1 and by 10, against reading the same
// design unscaled (a pass at scale 1, which emits it point by point) in the
// same run. Larger scales run as passes of at most 3x, the output of one pass
// being the input of the next, as the stitch processor's task runs them.

#include "embroidery/esp/iespdataprovider.h"
#include "embroidery/esp/recalculatescaledstitches.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Record {
    std::int32_t dx, dy, kind;
};

class CRecords : public ESP::IEspDataProvider {
public:
    explicit CRecords(const std::vector<Record>& input)
        : mInput(input)
    {
        output.reserve(input.size() * 4);
    }
    bool getNextStitch(std::int32_t& dx, std::int32_t& dy, ESP::CStitchAttributes& attributes) override
    {
        if (mNext >= mInput.size())
            return false;
        const Record& r = mInput[mNext++];
        dx = r.dx;
        dy = r.dy;
        attributes = ESP::CStitchAttributes {};
        attributes.words[0] = r.kind == 1 ? 88 : r.kind;
        return true;
    }
    void putStitch(const std::int32_t& dx, const std::int32_t& dy, const std::int32_t& kind) override
    {
        output.push_back({ static_cast<std::int8_t>(dx & 0xFF), static_cast<std::int8_t>(dy & 0xFF),
            kind == 88 ? 1 : (kind == 89 ? 5 : kind) });
    }
    std::vector<Record> output;

private:
    const std::vector<Record>& mInput;
    std::size_t mNext = 0;
};

// Blocks of a satin column (200 stitches) and a fill (20 rows of 8), each
// block jumping back to where it started, until 100,000 stitches.
std::vector<Record> makeDesign()
{
    std::vector<Record> design;
    while (design.size() < 100000) {
        int x = 0;
        int y = 0;
        auto add = [&](int dx, int dy, int kind) {
            design.push_back({ dx, dy, kind });
            x += dx;
            y += dy;
        };
        for (int i = 0; i < 200; ++i)
            add(i % 2 == 0 ? 40 : -40, 2, 0);
        add(60, -20, 1);
        for (int r = 0; r < 20; ++r)
            for (int i = 0; i < 8; ++i)
                add(r % 2 == 0 ? 30 : -30, i == 0 && r > 0 ? 4 : 0, 0);
        while (x != 0 || y != 0)
            add(std::clamp(-x, -100, 100), std::clamp(-y, -100, 100), 1);
    }
    design.resize(100000);
    design.push_back({ 0, 0, 3 });
    return design;
}

const std::vector<Record>& design()
{
    static const std::vector<Record> d = makeDesign();
    return d;
}

std::size_t recalculate(float sx, float sy)
{
    std::vector<Record> input = design();
    std::size_t out = 0;
    while (true) {
        const bool more = sx > 3.0F || sy > 3.0F;
        CRecords records(input);
        ESP::RecalculateScaledStitches(std::min(sx, 3.0F), std::min(sy, 3.0F), 1.0F, 0.0F, records);
        out = records.output.size();
        if (!more)
            break;
        input.swap(records.output);
        sx = sx > 3.0F ? sx / 3.0F : 1.0F;
        sy = sy > 3.0F ? sy / 3.0F : 1.0F;
    }
    return out;
}

void BM_ReadUnscaled(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(recalculate(1.0F, 1.0F));
    state.counters["out"] = static_cast<double>(recalculate(1.0F, 1.0F));
}

void BM_Scale(benchmark::State& state)
{
    const float sx = static_cast<float>(state.range(0)) / 10.0F;
    const float sy = static_cast<float>(state.range(1)) / 10.0F;
    for (auto _ : state)
        benchmark::DoNotOptimize(recalculate(sx, sy));
    state.counters["out"] = static_cast<double>(recalculate(sx, sy));
}

} // namespace

BENCHMARK(BM_ReadUnscaled)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(false);
BENCHMARK(BM_Scale)
    ->Args({ 15, 15 })
    ->Args({ 40, 10 })
    ->Args({ 100, 100 })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

BENCHMARK_MAIN();
