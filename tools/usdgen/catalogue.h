#pragma once

// The machine's own stitches of the run folder: a few practical stitches, a
// buttonhole, a quilting stitch, decorative stitches, an upper-case
// alphabet and the stitch regulator's free-motion stitches, each one
// pattern of one segment in a folder of the sewing catalogue. The pattern numbers are the ones the search by number finds;
// the letters have none, as the search leaves the alphabets alone.
//
// A stitch is written as the machine sews one repeat of it: the needle's X
// at each hole and the feed after that hole. Its stored actions follow from
// the holes: an action's X is its step from the needle position before it,
// Y the feed. The first action is the start point, the step from the centre
// to the first hole without feed (the first repeat is sewn from the centre
// instead, where the machine starts a pattern); the last steps back to the
// centre with the feed into the next repeat's first hole. The steps of X
// sum to 0, so each pattern ends where it began, and a pattern's segment
// holds at least two actions, as the processor asks.

#include "parameters/pari/paramids.h"
#include "tools/usdgen/twopatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace USDGEN {

using TSteps = std::vector<std::pair<float, float>>;

struct CFolder {
    const char* name;
    std::uint16_t folderId; // the catalogue object that holds its entries
};

struct CStitch {
    const CFolder* folder;
    std::int32_t number; // 0: none
    std::string name;
    bool sideways;
    TSteps holes; // one repeat: each hole's needle X and the feed after it
};

inline const CFolder kAlphabets { "SewAlphabets", 3 };
inline const CFolder kButtonholes { "Buttonhole", 4 };
inline const CFolder kDecorative { "Decorative", 5 };
inline const CFolder kQuilt { "Quilt", 6 };
inline const CFolder kPractical { "Practical", 7 };
// The stitch regulator's folders: "VSR" for its straight, zig-zag and
// free-hand modes, "VSR 3" for its third mode.
inline const CFolder kRegulator { "VSR", 11 };
inline const CFolder kRegulatorThird { "VSR 3", 12 };

// The holes of one repeat of a seam through needle points: each point's X
// and the feed into it from the point before, the first one's from the
// last point of the repeat before.
inline TSteps holesThrough(const std::vector<std::pair<float, float>>& points)
{
    TSteps holes;
    for (std::size_t i = 0; i < points.size(); ++i)
        holes.emplace_back(points[i].first, points[(i + 1) % points.size()].second);
    return holes;
}

// The stored actions of a stitch.
inline TSteps actionsOf(const CStitch& stitch)
{
    const TSteps& holes = stitch.holes;
    TSteps actions { { holes.front().first, 0.0F } };
    for (std::size_t k = 1; k < holes.size(); ++k)
        actions.emplace_back(holes[k].first - holes[k - 1].first, holes[k - 1].second);
    actions.emplace_back(-holes.back().first, holes.back().second);
    return actions;
}

// A running stitch along a polyline of absolute (x, y) points, in steps of
// at most `longest` mm.
inline std::vector<std::pair<float, float>> runAlong(const std::vector<std::pair<float, float>>& line, float longest)
{
    std::vector<std::pair<float, float>> points { { line.front().first, 0.0F } };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float dx = line[i].first - line[i - 1].first;
        const float dy = line[i].second - line[i - 1].second;
        const auto parts = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / longest - 0.001F)));
        for (int k = 1; k <= parts; ++k)
            points.emplace_back(line[i - 1].first + dx * static_cast<float>(k) / static_cast<float>(parts),
                dy / static_cast<float>(parts));
    }
    return points;
}

// Satin between the needle positions left(i) and right(i), i the stitch.
template <class TLeft, class TRight>
inline std::vector<std::pair<float, float>> satin(int stitches, float feed, TLeft left, TRight right)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < stitches; ++i)
        points.emplace_back(i % 2 == 0 ? left(i) : right(i), i == 0 ? 0.0F : feed);
    return points;
}

// The upper-case letters as strokes on a grid 4 wide (along the seam) and 6
// high (across it, the needle's swing), sewn from the baseline's start to
// one unit past the letter's end; a stroke sewn twice runs back over itself.
// The baseline (0) carries the thread from letter to letter, so each letter
// stands on it from 1 to 6: a bar or a foot of its own at 1 stays apart
// from the thread beneath.
inline const std::vector<std::pair<char, std::vector<std::pair<float, float>>>>& letterStrokes()
{
    static const std::vector<std::pair<char, std::vector<std::pair<float, float>>>> kLetters = {
        { 'A', { { 0, 0 }, { 0, 1 }, { 1, 3.5F }, { 3, 3.5F }, { 1, 3.5F }, { 2, 6 }, { 4, 1 }, { 4, 0 }, { 5, 0 } } },
        { 'B',
            { { 0, 0 }, { 0, 6 }, { 3, 6 }, { 4, 5 }, { 4, 4.5F }, { 3, 3.5F }, { 0, 3.5F }, { 3, 3.5F }, { 4, 2.5F },
                { 4, 2 }, { 3, 1 }, { 0, 1 }, { 0, 0 }, { 5, 0 } } },
        { 'C',
            { { 0, 0 }, { 0, 2 }, { 1, 1 }, { 4, 1 }, { 1, 1 }, { 0, 2 }, { 0, 5 }, { 1, 6 }, { 4, 6 }, { 1, 6 },
                { 0, 5 }, { 0, 0 }, { 5, 0 } } },
        { 'D', { { 0, 0 }, { 0, 6 }, { 2, 6 }, { 4, 4 }, { 4, 3 }, { 2, 1 }, { 0, 1 }, { 0, 0 }, { 5, 0 } } },
        { 'E',
            { { 0, 0 }, { 0, 6 }, { 4, 6 }, { 0, 6 }, { 0, 3.5F }, { 3, 3.5F }, { 0, 3.5F }, { 0, 1 }, { 4, 1 },
                { 4, 0 }, { 5, 0 } } },
        { 'F', { { 0, 0 }, { 0, 6 }, { 4, 6 }, { 0, 6 }, { 0, 3.5F }, { 3, 3.5F }, { 0, 3.5F }, { 0, 0 }, { 5, 0 } } },
        { 'G',
            { { 0, 0 }, { 0, 5 }, { 1, 6 }, { 4, 6 }, { 1, 6 }, { 0, 5 }, { 0, 2 }, { 1, 1 }, { 3, 1 }, { 4, 2 },
                { 4, 3.5F }, { 2, 3.5F }, { 4, 3.5F }, { 4, 0 }, { 5, 0 } } },
        { 'H', { { 0, 0 }, { 0, 6 }, { 0, 3.5F }, { 4, 3.5F }, { 4, 6 }, { 4, 0 }, { 5, 0 } } },
        { 'I',
            { { 0, 0 }, { 0, 1 }, { 4, 1 }, { 2, 1 }, { 2, 6 }, { 0, 6 }, { 4, 6 }, { 2, 6 }, { 2, 1 }, { 4, 1 },
                { 4, 0 }, { 5, 0 } } },
        { 'J', { { 0, 0 }, { 0, 2 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 4, 6 }, { 2, 6 }, { 4, 6 }, { 4, 0 }, { 5, 0 } } },
        { 'K', { { 0, 0 }, { 0, 6 }, { 0, 3.5F }, { 4, 6 }, { 0, 3.5F }, { 4, 1 }, { 4, 0 }, { 5, 0 } } },
        { 'L', { { 0, 0 }, { 0, 6 }, { 0, 1 }, { 4, 1 }, { 4, 0 }, { 5, 0 } } },
        { 'M', { { 0, 0 }, { 0, 6 }, { 2, 3.5F }, { 4, 6 }, { 4, 0 }, { 5, 0 } } },
        { 'N', { { 0, 0 }, { 0, 6 }, { 4, 1 }, { 4, 6 }, { 4, 0 }, { 5, 0 } } },
        { 'O',
            { { 0, 0 }, { 0, 5 }, { 1, 6 }, { 3, 6 }, { 4, 5 }, { 4, 2 }, { 3, 1 }, { 1, 1 }, { 0, 2 }, { 0, 0 },
                { 5, 0 } } },
        { 'P', { { 0, 0 }, { 0, 6 }, { 3, 6 }, { 4, 5 }, { 4, 4.5F }, { 3, 3.5F }, { 0, 3.5F }, { 0, 0 }, { 5, 0 } } },
        { 'Q',
            { { 0, 0 }, { 0, 5 }, { 1, 6 }, { 3, 6 }, { 4, 5 }, { 4, 2 }, { 3, 1 }, { 1, 1 }, { 0, 2 }, { 1, 1 },
                { 3, 1 }, { 2, 2.5F }, { 4, 0 }, { 5, 0 } } },
        { 'R',
            { { 0, 0 }, { 0, 6 }, { 3, 6 }, { 4, 5 }, { 4, 4.5F }, { 3, 3.5F }, { 0, 3.5F }, { 4, 1 }, { 4, 0 },
                { 5, 0 } } },
        { 'S',
            { { 0, 0 }, { 0, 2 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 4, 2.5F }, { 3, 3.5F }, { 1, 3.5F }, { 0, 4.5F },
                { 0, 5 }, { 1, 6 }, { 4, 6 }, { 1, 6 }, { 0, 5 }, { 0, 4.5F }, { 1, 3.5F }, { 3, 3.5F }, { 4, 2.5F },
                { 4, 2 }, { 3, 1 }, { 3, 0 }, { 5, 0 } } },
        { 'T', { { 0, 0 }, { 2, 0 }, { 2, 6 }, { 0, 6 }, { 4, 6 }, { 2, 6 }, { 2, 0 }, { 5, 0 } } },
        { 'U', { { 0, 0 }, { 0, 6 }, { 0, 2 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 4, 6 }, { 4, 0 }, { 5, 0 } } },
        { 'V', { { 0, 0 }, { 0, 6 }, { 2, 1 }, { 4, 6 }, { 2, 1 }, { 2, 0 }, { 5, 0 } } },
        { 'W', { { 0, 0 }, { 0, 6 }, { 1, 1 }, { 2, 3.5F }, { 3, 1 }, { 4, 6 }, { 3, 1 }, { 3, 0 }, { 5, 0 } } },
        { 'X', { { 0, 0 }, { 0, 1 }, { 4, 6 }, { 2, 3.5F }, { 0, 6 }, { 4, 1 }, { 4, 0 }, { 5, 0 } } },
        { 'Y', { { 0, 0 }, { 2, 0 }, { 2, 3.5F }, { 0, 6 }, { 2, 3.5F }, { 4, 6 }, { 2, 3.5F }, { 2, 0 }, { 5, 0 } } },
        { 'Z', { { 0, 0 }, { 0, 1 }, { 4, 6 }, { 0, 6 }, { 4, 6 }, { 0, 1 }, { 4, 1 }, { 4, 0 }, { 5, 0 } } },
    };
    return kLetters;
}

// A letter's grid (u along the seam, v across) as holes: v 0 is the needle
// at -3 mm, each unit 1 mm. The stroke's last point is the next letter's
// first.
inline TSteps letterHoles(const std::vector<std::pair<float, float>>& strokes)
{
    std::vector<std::pair<float, float>> line;
    for (const auto& [u, v] : strokes)
        line.emplace_back(v - 3.0F, u);
    std::vector<std::pair<float, float>> points = runAlong(line, 1.2F);
    points.front().second = points.back().second;
    points.pop_back();
    return holesThrough(points);
}

inline std::vector<CStitch> machineStitches()
{
    std::vector<CStitch> stitches;
    auto add = [&](const CFolder& folder, std::int32_t number, std::string name, bool sideways, TSteps holes) {
        stitches.push_back(CStitch { &folder, number, std::move(name), sideways, std::move(holes) });
    };
    add(kPractical, 1, "Straight stitch", false, { { 0.0F, 2.5F }, { 0.0F, 2.5F } });
    add(kPractical, 2, "Zig-zag", true, holesThrough({ { -2.0F, 1.0F }, { 2.0F, 1.0F } }));
    add(kPractical, 3, "Triple straight stitch", false, { { 0.0F, 2.5F }, { 0.0F, -2.5F }, { 0.0F, 2.5F } });
    // Straight along the hem's edge, one bite to the left and back.
    add(kPractical, 4, "Blind hem", true,
        { { 1.5F, 2.5F }, { 1.5F, 2.5F }, { 1.5F, 2.5F }, { 1.5F, 1.0F }, { -1.5F, 1.0F } });
    {
        // Left bead forward, bar tack, right bead back, bar tack.
        std::vector<std::pair<float, float>> points;
        auto left = [](int) { return -2.5F; };
        auto innerLeft = [](int) { return -0.5F; };
        auto innerRight = [](int) { return 0.5F; };
        auto right = [](int) { return 2.5F; };
        auto bead = satin(31, 0.4F, left, innerLeft);
        auto tack = satin(8, 0.0F, left, right);
        auto back = satin(31, -0.4F, right, innerRight);
        points.insert(points.end(), bead.begin(), bead.end());
        points.insert(points.end(), tack.begin(), tack.end());
        points.insert(points.end(), back.begin(), back.end());
        points.insert(points.end(), tack.begin(), tack.end());
        points.front().second = 0.0F;
        add(kButtonholes, 51, "Standard buttonhole", true, holesThrough(points));
    }
    add(kQuilt, 1301, "Quilting stitch", false, { { 0.0F, 3.0F }, { 0.0F, 3.0F } });
    {
        // As wide to the right as to the left: the machine centres a
        // pattern's swing in the plate when it places the pattern, and each
        // later repeat starts again from the centre, so a lopsided swing
        // would sew its first repeat apart from the others.
        auto diamond = satin(
            20, 0.3F, [](int i) { return -0.3F * static_cast<float>(10 - std::abs(i - 10)); },
            [](int i) { return 0.3F * static_cast<float>(11 - std::abs(i - 10)); });
        diamond.front().second = 0.3F;
        add(kDecorative, 101, "Satin diamond", true, holesThrough(diamond));
    }
    {
        std::vector<std::pair<float, float>> wave;
        for (int i = 0; i < 16; ++i)
            wave.emplace_back(3.0F * std::sin(static_cast<float>(i) * 3.14159265F / 8.0F), 0.8F);
        add(kDecorative, 102, "Wave", true, holesThrough(wave));
    }
    // Up the diagonal, down the right side, up the other diagonal to the
    // next cross's start.
    add(kDecorative, 103, "Cross stitch", true, holesThrough({ { -2.0F, 4.0F }, { 2.0F, 4.0F }, { 2.0F, -4.0F } }));
    // The regulator sets the stitch length from the fabric's motion; these
    // give the needle's swing.
    add(kRegulator, 0, "Straight stitch", false, { { 0.0F, 2.0F }, { 0.0F, 2.0F } });
    add(kRegulator, 0, "Zig-zag", true, holesThrough({ { -1.5F, 1.0F }, { 1.5F, 1.0F } }));
    add(kRegulatorThird, 0, "Straight stitch", false, { { 0.0F, 2.0F }, { 0.0F, 2.0F } });
    for (const auto& [letter, strokes] : letterStrokes())
        add(kAlphabets, 0, std::string(1, letter), true, letterHoles(strokes));
    return stitches;
}

// The stored combination of one stitch: the stitch's pattern, with the
// stitch's number when it has one.
inline USP::RcElementPtr makeStitch(USP::IElementFactory& factory, const CStitch& stitch)
{
    USP::RcElementPtr combination(static_cast<USP::AElement*>(factory.createCombination()));
    combination->setTitle(stitch.name.c_str());
    if (stitch.number > 0) {
        PARI::CParameterPtr number(
            new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(stitch.number)));
        combination->addPropertyParameter(number.get());
    }
    USP::AElement* pattern = addPattern(factory, *combination, stitch.name.c_str(), actionsOf(stitch));
    // Each stitch carries its thread tension, as the machine's stitches do:
    // the tension screens and the side bar show it, and the tension stepper
    // follows it while sewing.
    PARI::CParameterPtr tension(new PARI::CParameter(
        PARI::SEW_THREAD_TENSION, new PARI::CVariant(0.5F), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F)));
    pattern->addPropertyParameter(tension.get());
    return combination;
}

} // namespace USDGEN
