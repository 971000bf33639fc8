#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/csewcombinationstitches.h"
#include "swc/swci/csewpatternstitches.h"
#include "swc/swci/csewsegmentstitches.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/iswcparts.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace USP {

namespace {

    // The pattern type of the connecting pattern.
    constexpr std::int32_t kConnectingPattern = 44;
    // Offsets beyond it go as a move and a zero stitch.
    constexpr std::int32_t kMoveBeyond = 12700;
    // Offsets beyond it are long strokes.
    constexpr std::int32_t kLongStroke = 299;
    // The securing stitches need a last long stroke beyond it.
    constexpr std::int32_t kMinimalStroke = 250;

    // A PC may publish any value: one that is no 32-bit integer counts as
    // none, told in the area when one is given.
    std::int32_t intValueOf(
        const PARI::CParameterPtr& parameter, std::int32_t absent, TCSI::CTraceArea* area = &getTraceArea())
    {
        std::int32_t value = absent;
        if (!parameter
            || !PARI::readIntValue(parameter->getValue(PARI::LAYER_TEMP, true), parameter->getId(), value, area))
            return absent;
        return value;
    }

    // Read for every pass of the walk: not told each time.
    std::int32_t typeOf(const SWCI::RcSewPatternStitchesPtr& pattern)
    {
        return intValueOf(pattern->getParameter().getParameter(PARI::SEW_PATTERN_TYPE), 0, nullptr);
    }

    // A title as a part of a file name: no folder, drive or container
    // separators, no control characters, no blanks at either end.
    std::string fileNamePart(const std::string& title)
    {
        std::string part;
        for (char c : title)
            part += c == '\\' || c == '/' || c == ':' || c == '|' || static_cast<unsigned char>(c) < 0x20 ? '_' : c;
        const std::size_t first = part.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        return part.substr(first, part.find_last_not_of(' ') - first + 1);
    }

    // The sector of a stroke's back direction (atan2 + 180 degrees), 0 to 7
    // counter-clockwise from +X. The bounds are not all 45 degrees apart:
    // sector 1 ends at 57.5.
    std::int32_t sectorOf(std::int32_t dx, std::int32_t dy)
    {
        static constexpr double kBounds[] = { 22.5, 57.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5 };
        const double angle
            = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi + 180.0;
        std::int32_t sector = 0;
        while (sector < 8 && angle >= kBounds[sector])
            ++sector;
        return sector % 8;
    }

    // The securing stitches at the end of the design: twice back along the
    // last long stroke by two steps of 125 micrometres on each axis it runs
    // along and forward again to the end point, so they stay on the stroke
    // (which is longer than the minimal stroke) and sum to nothing.
    void addSecuring(ISwcExpGenerator& design, std::int32_t sector)
    {
        // The step along the back direction of each sector.
        static constexpr std::int32_t kSteps[8][2] = { { 125, 0 }, { 125, 125 }, { 0, 125 }, { -125, 125 }, { -125, 0 },
            { -125, -125 }, { 0, -125 }, { 125, -125 } };
        static constexpr std::int32_t kSigns[8] = { 1, 1, -1, -1, 1, 1, -1, -1 };
        const std::int32_t* step = kSteps[sector];
        for (std::int32_t sign : kSigns)
            design.addStitch(sign * step[0], sign * step[1]);
    }

    // One export's walk over the stitch list.
    class CExpWalk {
    public:
        CExpWalk(ISwcExpGenerator& design, ISwcExpGenerator& plain)
            : mDesign(design)
            , mPlain(plain)
        {
        }

        // A stitch of a pattern of the type; edge: the stitch is the first of
        // the first or the last of the last pattern.
        void stitch(const SWCI::CSewSegmentStitches::CSegmentStitch& stitch, bool connecting, bool edge)
        {
            if (mFirst)
                mFirst = false;
            else if (!mPreviousJump)
                write(connecting);
            // A skip at either end of the design leaves the needle where it
            // is: it is not part of the path.
            if (edge && stitch.isSkip()) {
                mX = 0;
                mY = 0;
            } else {
                mX += stitch.getXOffset();
                mY += stitch.getYOffset();
            }
            mPreviousJump = stitch.isSkip();
        }

        // The end of the design stands for one more stitch: the last step
        // is written too.
        void end(bool connecting)
        {
            if (!mFirst && !mPreviousJump)
                write(connecting);
        }

        bool hasSecuringStroke() const
        {
            return std::abs(mLongX) > kMinimalStroke - 1 || std::abs(mLongY) > kMinimalStroke - 1;
        }
        std::int32_t getLongX() const { return mLongX; }
        std::int32_t getLongY() const { return mLongY; }

    private:
        void write(bool connecting)
        {
            if (!mStarted) {
                mDesign.start();
                mStarted = true;
            }
            if (connecting || std::abs(mX) > kMoveBeyond || std::abs(mY) > kMoveBeyond) {
                mDesign.addMove(mX, mY);
                mDesign.addStitch(0, 0);
            } else {
                mDesign.addStitch(mX, mY);
            }
            mPlain.addStitch(mX, mY);
            if (std::abs(mX) > kLongStroke || std::abs(mY) > kLongStroke) {
                mLongX = mX;
                mLongY = mY;
            }
            mX = 0;
            mY = 0;
        }

        ISwcExpGenerator& mDesign;
        ISwcExpGenerator& mPlain;
        // The step since the last written record.
        std::int32_t mX = 0;
        std::int32_t mY = 0;
        std::int32_t mLongX = 0;
        std::int32_t mLongY = 0;
        bool mFirst = true;
        bool mPreviousJump = false;
        bool mStarted = false;
    };

    // The stitches of a pattern list, in order.
    std::vector<SWCI::CSewSegmentStitches::CSegmentStitch> stitchesOf(const SWCI::RcSewPatternStitchesPtr& pattern)
    {
        std::vector<SWCI::CSewSegmentStitches::CSegmentStitch> stitches;
        SWCI::RcSewSegmentStitchesPtr segment;
        SWCI::CSewPatternStitches::SegmentIterator segments;
        pattern->beginSegments(segments);
        while (pattern->nextSegment(segments, segment)) {
            SWCI::CSewSegmentStitches::StitchIterator at;
            segment->beginStitches(at);
            while (const auto* stitch = segment->nextStitch(at))
                stitches.push_back(*stitch);
        }
        return stitches;
    }

} // namespace

bool CUsp2003StitchManager::saveCombinationAsExp(bool aUseDedicatedName)
{
    const std::int32_t generate = intValueOf(PARI::getParameter(PARI::SEW_GENERATE_EXP), 0);
    if (generate == 0 || !mDesignExp || !mPlainExp)
        return false;
    mDesignExp->reset();
    mPlainExp->reset();
    auto repeatsOf = [this](PARI::PARAM_ID id) {
        return std::max(1, mProcessor != nullptr ? intValueOf(mProcessor->getControlInputParameter(id), 1) : 1);
    };
    const std::int32_t combinationRepeats = repeatsOf(PARI::SEW_COMBINATION_REPEAT_COUNT);
    const std::int32_t patternRepeats = repeatsOf(PARI::SEW_PATTERN_REPEAT_COUNT);

    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    // Not counted here: the list may be a plain member of the callee.
    SWCI::CSewCombinationStitches* list = user != nullptr ? user->getStitchSnapShot(true) : nullptr;
    if (list == nullptr)
        return false;
    const std::string title = list->getTitle();
    std::vector<SWCI::RcSewPatternStitchesPtr> patterns;
    SWCI::RcSewPatternStitchesPtr next;
    SWCI::CSewCombinationStitches::PatternIterator at;
    list->beginPatterns(at);
    while (list->nextPattern(at, next))
        patterns.push_back(next);
    std::vector<std::vector<SWCI::CSewSegmentStitches::CSegmentStitch>> stitches;
    for (const SWCI::RcSewPatternStitchesPtr& pattern : patterns)
        stitches.push_back(stitchesOf(pattern));

    CExpWalk walk(*mDesignExp, *mPlainExp);
    bool connecting = false;
    for (std::int32_t pass = 1; pass <= combinationRepeats; ++pass) {
        const bool lastPass = pass == combinationRepeats;
        std::size_t count = patterns.size();
        if (lastPass && count > 0 && typeOf(patterns[count - 1]) == kConnectingPattern)
            --count;
        for (std::size_t p = 0; p < count; ++p) {
            connecting = typeOf(patterns[p]) == kConnectingPattern;
            for (std::int32_t repeat = 1; repeat <= patternRepeats; ++repeat) {
                const std::vector<SWCI::CSewSegmentStitches::CSegmentStitch>& own = stitches[p];
                for (std::size_t s = 0; s < own.size(); ++s) {
                    const bool edge = (pass == 1 && p == 0 && repeat == 1 && s == 0)
                        || (lastPass && p + 1 == count && repeat == patternRepeats && s + 1 == own.size());
                    walk.stitch(own[s], connecting, edge);
                }
            }
        }
    }
    walk.end(connecting);

    const std::string call = std::string("CUsp2003StitchManager::saveCombinationAsExp( aUseDedicatedName = ")
        + (aUseDedicatedName ? "1" : "0") + " )  Title: " + title;
    if (intValueOf(PARI::getParameter(PARI::SEW_GENERATE_EXP_SECURING), 0) == 1) {
        if (walk.hasSecuringStroke()) {
            addSecuring(*mDesignExp, sectorOf(walk.getLongX(), walk.getLongY()));
            traceText(TCSI::eTraceInfo, call + " --> added securing stitches");
        } else {
            traceText(TCSI::eTraceWarning,
                call + " --> could not add securing stitches due to missing minimal stroke of "
                    + std::to_string(kMinimalStroke) + "Micrometer !!!");
        }
    }
    mDesignExp->finish();
    mPlainExp->finish();

    // 2: the plain file only, 3: both, any other: the design only.
    const std::string stem = aUseDedicatedName ? std::string() : fileNamePart(title) + "_";
    bool saved = true;
    if (generate != 2) {
        std::string name;
        mDesignExp->getMultiColorName(name);
        saved = mDesignExp->save(stem + name + ".exp") && saved;
    }
    if (generate == 2 || generate == 3) {
        std::string name;
        mPlainExp->getMonochromeName(name);
        saved = mPlainExp->save(stem + name + ".exp") && saved;
    }
    return saved;
}

} // namespace USP
