/*
 * Lets tests build stitch lists by hand, draw them through a preview with fixed answers and see
 * what the code under test sends back. The fixture extends the UI worker fixture: setup clears the
 * shared settings and creates the recorders on the peer, and teardown undoes this in reverse
 * before the base goes down. A test publishes parameters from the peer, draws into a widget inside
 * a pass, then reads back pixels, recorded messages or the preview's counters.
 */
#pragma once

// For tests only: stitch lists made by hand, a preview of fixed extents and
// the UI-thread fixture with the kit, parameter publishing and recorders of
// what the previews send.

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/L32Screen.h"
#include "swc/swci/cmsgswcremovepatternfromcombination.h"
#include "swc/swci/csewcombinationstitches.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/cuicsewstitchview.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UICSew::test {

// One stitch step of a segment.
struct Step {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool skip = false;
    bool suitable = true;
    // These two follow the flags, so a positional initialiser must spell the flags out first: { 5,
    // 0, false, true, 2, 3 } sets bx to 2 and by to 3.
    std::int16_t bx = 0;
    std::int16_t by = 0;
};
struct PatternLayout {
    std::uint16_t index = 0;
    std::uint16_t repeat = 1;
    std::int32_t type = -1; // no SEW_PATTERN_TYPE
    bool sideway = false;
    std::vector<std::vector<Step>> segments;
    std::uint16_t segmentRepeat = 1;
};

inline SWCI::RcSewCombinationStitchesPtr makeStitches(const std::vector<PatternLayout>& patterns)
{
    SWCI::RcSewCombinationStitchesPtr list(new SWCI::CSewCombinationStitches);
    for (const PatternLayout& layout : patterns) {
        PARI::CRwParamSet parameters;
        // Zero counts as a type and is inserted; a negative value leaves the parameter out
        // altogether.
        if (layout.type >= 0)
            parameters.insertShared(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(layout.type))));
        // False is expressed by the parameter being absent, not by a parameter holding false.
        if (layout.sideway)
            parameters.insertShared(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
        SWCI::CSewPatternStitches* pattern = list->addPattern(layout.index, layout.repeat, parameters, "p");
        // Restarts for each pattern, so two patterns of two segments each get indices 0, 1 and 0,
        // 1.
        std::uint16_t segmentIndex = 0;
        for (const std::vector<Step>& steps : layout.segments) {
            SWCI::CSewSegmentStitches* segment = pattern->addSegment(segmentIndex++, layout.segmentRepeat, "s");
            // Steps keep their order. addStitch takes bx and by before the flags, unlike the order
            // in Step, and its last two flags are false for every step.
            for (const Step& s : steps)
                segment->addStitch(s.dx, s.dy, s.bx, s.by, s.skip, s.suitable, false, false);
        }
    }
    return list;
}

// A preview of given extents that draws one stitch line.
class CFixedPreview : public CUICSewStitchSnapshot {
public:
    void getExtents(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY, bool balanced,
        bool single) override
    {
        // The flags do not alter the extents; they are kept so a test can check what the latest
        // call asked for.
        lastBalanced = balanced;
        lastSingle = single;
        minX = x0;
        maxX = x1;
        minY = y0;
        maxY = y1;
    }
    void getStitchPosition(std::int32_t, std::int32_t, std::int32_t, std::int32_t& x, std::int32_t& y) override
    {
        x = 0;
        y = 0;
    }
    bool hasSidewayMotion() override { return sideway; }
    void notifyChanged() override {}
    void drawStitches(const CStitchMapping& mapping, UIF::CUIFWidget&, bool) override
    {
        // Counted before the check for a line, so a test without one can still tell that drawing
        // was requested.
        ++drawn;
        if (!line)
            return;
        const PegPoint a = mapping.toScreen(line->at(0), line->at(1));
        const PegPoint b = mapping.toScreen(line->at(2), line->at(3));
        PegThing::screen()->line(a.x, a.y, b.x, b.y, PegColor(Settings::lineColour, 0, 0), 1);
    }
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool sideway = false;
    bool lastBalanced = false;
    bool lastSingle = false;
    int drawn = 0;
    // Two end points as x, y, x, y: { 0, 0, 10, 5 } runs from (0, 0) to (10, 5). Unset draws
    // nothing; a set vector needs at least four values, as at() throws on a shorter one.
    std::optional<std::vector<std::int32_t>> line;
};

// Records the removal requests the combination sends.
class CRemovals : public SWCI::CMsgSWCRemovePatternFromCombination::CMsgSWCRemovePatternFromCombinationReceiver {
public:
    void onMessage(const SWCI::CMsgSWCRemovePatternFromCombination& m) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        seen.push_back(m.getPatternIndex());
    }
    std::vector<std::int32_t> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Emptied under the same lock that onMessage takes, so an index arriving meanwhile lands
        // in this batch or the next, never in both.
        return std::exchange(seen, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::int32_t> seen;
};

class CPreviewFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        CUICSewSettings::reset();
        CUICSewStitchSnapshot::Settings::reset();
        // The recorders are created on the peer, and TearDown destroys them there too.
        runOn(peer, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            removals = std::make_unique<CRemovals>();
            owner->listenToParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, true);
            owner->listenToParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX, true);
            owner->listenToParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, true);
            owner->listenToParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, true);
        });
    }
    void TearDown() override
    {
        // Must come before the base TearDown, while the UI side can still run work.
        onUi([] { CUICSewStitchSnapshot::releaseRegistries(); });
        runOn(peer, [&] {
            owner.reset();
            removals.reset();
        });
        CUICSewSettings::reset();
        CUIKitWorkerFixture::TearDown();
    }
    void publish(std::int32_t id, PARI::CVariant* value)
    {
        // The lambda captures the parameters by reference, so this relies on runOn finishing the
        // work before it returns.
        runOn(peer, [&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), value)));
        });
    }
    void publishDoubles(std::int32_t id, std::vector<double> values) { publish(id, new PARI::CVariant(values)); }
    // A widget on the root, drawn into inside one pass.
    UIF::test::CTestWidget* widget(int x, int y, int w, int h, std::uint16_t style = 0, const char* name = nullptr)
    {
        auto* widget = new UIF::test::CTestWidget(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
            static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
        // Style and name are set before addChild, so the widget already has both when it joins the
        // tree.
        widget->setStyle(style);
        if (name != nullptr)
            widget->setName(name);
        root->addChild(widget, false);
        widget->updateSize();
        return widget;
    }
    void inPass(PegThing* thing, const std::function<void()>& work)
    {
        // The area is invalidated before the pass opens on it. A fatal gtest assertion inside work
        // by default returns from work alone, so endDraw still runs.
        screen->invalidate(thing->outerRect());
        screen->beginDraw(thing);
        work();
        screen->endDraw();
    }
    void fill(std::uint32_t colour)
    {
        // Writes the rows directly, without a pass, and expects a screen of at least 800 x 480.
        for (int y = 0; y < 480; ++y)
            std::fill_n(screen->drawingRow(y), 800, colour);
    }
    // The mask drops the top byte, so a pixel 0xFF102030 compares equal to 0x102030.
    std::uint32_t at(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }

    std::unique_ptr<PARI::test::COwner> owner;
    std::unique_ptr<CRemovals> removals;
};

} // namespace UICSew::test
