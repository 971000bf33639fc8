/*
 * Runs the shaper on a document in the UI thread and checks two results: the pixels its preview
 * paints and the list of designs it leaves behind. The fixture stores a square outline in the
 * shapes archive, adds a blue design and a selected red one, and builds the shaper on them. A test
 * starts shaping, sets the copy count, which makes the copies, and finishes with two endShaping
 * calls. Replaced managers let a test raise the heap warning or fix the free stitch room between
 * those steps.
 */
#include "ui/uiceby/cuicebyshaper.h"

#include "frame/testing/exmitestsupport.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/testing/ctestfilecontainer.h"
#include "ui/testing/uicebydrawingtest.h"
#include "ui/uiceby/cuicebycombineddesigndrawing.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/iuicebyendlesseby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    // Satisfies the control's constructor with empty bodies, so repeats and markers play no part
    // in these tests.
    class CNoEndless : public IUICEbyEndlessEby {
    public:
        void restoreSnapshot() override {}
        void discardSnapshot() override {}
        void createRepeats() override {}
        void addMarkers() override {}
        void selectReferenceLinkPoint(std::int32_t) override {}
    };

    // The stitch file of a design through the points; its first coordinate
    // is where it starts, no stitch.
    std::string expOf(const std::vector<std::pair<int, int>>& points)
    {
        MMU::CRcPtr<UEPI::ICombinedDesign> scratch(UEPI::IUepMGR::getInstance()->createCombinedDesign());
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        for (const auto& [x, y] : points)
            stitches->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
        scratch->addDesignFromStitches(access, 0);
        std::string out;
        SERI::CBinaryBufferWriter buffer(out);
        SERI::CObj2ByteStream stream(&buffer);
        EXPECT_TRUE(scratch->write(stream));
        // What the stream still holds must reach out before it is returned.
        stream.flush();
        return out;
    }

    // Starts inside out, so the first hit sets all four edges through min and max: one pixel at
    // (30, 40) gives left = right = 30, top = bottom = 40, count 1. With count 0 the edges are
    // still 10000 and -1 and mean nothing.
    struct SBox {
        int left = 10000;
        int top = 10000;
        int right = -1;
        int bottom = -1;
        int count = 0;
    };

    constexpr std::uint32_t kShapedColour = 0xFF0000;
    constexpr std::uint32_t kOtherColour = 0x0000FF;

    // An exception manager whose heap warning the test raises.
    class CHeapWarningExm : public EXMI::test::CRecordingExmMGR {
    public:
        // Atomic, so it may be read on another thread than the one that sets it.
        bool isHeapAlarmRaised() override { return warned.load(); }
        std::atomic<bool> warned { false };
    };

    // The design model whose free room the test sets (-1: what it has).
    class CRoomUepMGR : public UEPExp::CUepExpMGR {
    public:
        std::int32_t getFreeStitchCount() override
        {
            // Read once, so the check and the result use the same value. 0 is a real setting and
            // means no room; a negative value hands over to the base class.
            const std::int32_t set = free.load();
            return set >= 0 ? set : UEPExp::CUepExpMGR::getFreeStitchCount();
        }
        static inline std::atomic<std::int32_t> free { -1 };
    };

    // The hoop of 1000 x 1000 with a blue design in its corner and a red
    // one to shape along a square outline.
    class ShaperPreview : public test::CDrawingTest {
    protected:
        UEPI::IUepMGR* makeManager() override
        {
            // The value is static and outlives a fixture, so a test that ended before its own
            // reset would otherwise pass it on to the next one.
            CRoomUepMGR::free = -1;
            return new CRoomUepMGR();
        }
        void SetUp() override
        {
            CDrawingTest::SetUp();
            EXMI::IExmMGR::registerInstance(&exceptions);
            onUi([this] {
                // Six points make five stitches: the first (0, 0) is the start, the second the
                // first stitch, and the last closes the square.
                archives.containers[CUICEbyShaper::kShapesArchive] = { { "square.exp",
                    expOf({ { 0, 0 }, { 0, 0 }, { 400, 0 }, { 400, 400 }, { 0, 400 }, { 0, 0 } }) } };
                CUICEbySettings::get().artisticView = false;
                // The order fixes the indices the tests rely on: blue is design 0, red is design 1
                // and the one selected for shaping.
                addSquare(20, 20, 80, 80, kOtherColour);
                addSquare(0, 0, 60, 60, kShapedColour);
                document->selectDesign(1);
                control = new CUICEbyControl(document, hoop, &endless);
                shaper = new CUICEbyShaper(document, control);
                // The fixture holds a reference of its own, given back in dropTestObjects.
                shaper->addRef();
                widget = makeWidget(20, 20, 200, 200);
            });
        }
        void dropTestObjects() override
        {
            // The shaper is still null if SetUp stopped early. It goes before the exception
            // manager is unregistered, so its release still finds one.
            if (shaper != nullptr)
                shaper->release();
            EXMI::IExmMGR::clearInstance(&exceptions);
        }

        // Where the preview painted the colour (UI thread).
        SBox preview(std::uint32_t colour)
        {
            // Paints anew on every call, so the box shows the shaper's state at this moment.
            drawInto(widget, [this] { shaper->getBitmapProvider()->drawDirect(widget); });
            SBox box;
            // 20 to 219 in both directions is the 200 x 200 area of the widget placed at (20, 20).
            for (int y = 20; y < 220; ++y) {
                for (int x = 20; x < 220; ++x) {
                    if (pixel(x, y) != colour)
                        continue;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
            }
            return box;
        }

        // The colour the outline is drawn in: its file brings none, so it is
        // the one the preview shows beside the hoop, the widget and the designs.
        std::uint32_t shapeColour()
        {
            // Called for its painting; the returned box is not used.
            preview(0);
            std::map<std::uint32_t, int> seen;
            for (int y = 20; y < 220; ++y)
                for (int x = 20; x < 220; ++x)
                    ++seen[pixel(x, y)];
            // Erasing a colour that was not painted does nothing, so the list may name more than
            // the picture holds. Exactly one colour must remain; with several, the check fails and
            // the smallest value is returned, as the map is sorted.
            for (const std::uint32_t known : { kGrey, DesignDrawing::kGrey, kShapedColour, 0x204080U, 0xFFFFFFU })
                seen.erase(known);
            EXPECT_EQ(seen.size(), 1U);
            return seen.empty() ? 0 : seen.begin()->first;
        }

        // The names of the designs in order (UI thread).
        std::vector<std::string> names()
        {
            std::vector<std::string> out;
            // The null design past the last index ends the loop.
            for (std::int32_t i = 0; UEPI::IDesign* design = document->getCombinedDesign()->getDesignAt(i); ++i) {
                const char* name = design->getName();
                out.emplace_back(name != nullptr ? name : "");
            }
            return out;
        }

        CHeapWarningExm exceptions;
        SERI::CTestContainers archives;
        CNoEndless endless;
        CUICEbyControl* control = nullptr;
        CUICEbyShaper* shaper = nullptr;
        UIF::CUIFWidget* widget = nullptr;
    };

    // Measures edges before and after a drag and compares the differences, so no absolute position
    // of the outline is assumed.
    TEST_F(ShaperPreview, OtherDesignsLieGreyWhileTheShapeAndItsCopiesFollowTheDrag)
    {
        onUi([this] {
            shaper->startShaping();
            shaper->getCopyCount()->setValue(4.0F);
            ASSERT_EQ(shaper->getPlacements().size(), 4U);

            // Found once before the drag; the later previews search for the same colour.
            const std::uint32_t outline = shapeColour();
            const SBox shape = preview(outline);
            const SBox copies = preview(kShapedColour);
            const SBox grey = preview(DesignDrawing::kGrey);
            EXPECT_GT(shape.count, 0) << "the shape outline in its colour";
            EXPECT_GT(copies.count, 0) << "the copies in their colour";
            EXPECT_GT(grey.count, 0) << "the design that stays";
            EXPECT_EQ(preview(kOtherColour).count, 0) << "drawn grey, not in colour";
            // The copies sit on the shape's corners.
            EXPECT_LT(copies.left, shape.left);
            EXPECT_GT(copies.right, shape.right);

            // The drag must show up pixel for pixel: a left edge at 50 moves to 60, a top edge at
            // 50 to 55, while the grey design keeps its place.
            shaper->moveShape(10, 5);
            const SBox movedShape = preview(outline);
            const SBox movedCopies = preview(kShapedColour);
            const SBox stayed = preview(DesignDrawing::kGrey);
            EXPECT_EQ(movedShape.left, shape.left + 10);
            EXPECT_EQ(movedShape.top, shape.top + 5);
            EXPECT_EQ(movedCopies.left, copies.left + 10);
            EXPECT_EQ(movedCopies.bottom, copies.bottom + 5);
            EXPECT_EQ(stayed.left, grey.left);
            EXPECT_EQ(stayed.top, grey.top);

            shaper->endShaping(2);
            shaper->endShaping(3);
        });
    }

    // Runs the same shaper twice, which also shows that it can start again after it has ended.
    TEST_F(ShaperPreview, CancelBringsTheDocumentBackAndApplyGroupsTheCopiesInOneUndoStep)
    {
        onUi([this] {
            const auto names = [this] {
                std::vector<std::string> out;
                for (std::int32_t i = 0; UEPI::IDesign* design = document->getCombinedDesign()->getDesignAt(i); ++i) {
                    const char* name = design->getName();
                    out.emplace_back(name != nullptr ? name : "");
                }
                return out;
            };
            // Taken before shaping, so steps the set-up may have left in the history do not count.
            const std::int32_t undoSteps = document->getUndoControl()->getUndoCount();
            const std::int32_t shapedStitches = document->getCombinedDesign()->getDesignAt(1)->getStitchCount();
            shaper->startShaping();
            shaper->getCopyCount()->setValue(3.0F);
            // The red square has given way to its three copies; the blue design keeps index 0.
            EXPECT_EQ(names(), (std::vector<std::string> { "", "$shaping", "$shaping", "$shaping" }));
            shaper->endShaping(2);
            shaper->endShaping(3);
            EXPECT_EQ(names(), (std::vector<std::string> { "", "" }));
            // Cancelling also restores the selection and adds no undo step.
            EXPECT_EQ(document->getSelectedDesignIndex(), 1);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undoSteps);

            shaper->startShaping();
            shaper->getCopyCount()->setValue(3.0F);
            shaper->moveShape(10, 0);
            shaper->endShaping(1);
            shaper->endShaping(3);
            // Three copies have become one entry at index 1, so the list is as long as before
            // shaping.
            EXPECT_EQ(names(), (std::vector<std::string> { "", "" })) << "the other design and the group";
            EXPECT_EQ(document->getSelectedDesignIndex(), 1);
            // The start, the copy count, the move and the end together cost a single step.
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undoSteps + 1);
            document->undo();
            EXPECT_EQ(names(), (std::vector<std::string> { "", "" }));
            // The group and the single square both list as two empty names, so the stitch count
            // has to tell them apart.
            EXPECT_EQ(document->getCombinedDesign()->getDesignAt(1)->getStitchCount(), shapedStitches)
                << "the shaped square is back alone";
        });
    }

    TEST_F(ShaperPreview, CopiesStopAtTheHeapWarningAndNeedTheExceptionManager)
    {
        onUi([this] {
            shaper->startShaping();
            // Raised after the start, so the warning meets the copying and not the start of
            // shaping.
            exceptions.warned = true;
            shaper->getCopyCount()->setValue(3.0F);
            // The shaped design has already left the document, so with no copy made the blue one
            // stands alone.
            EXPECT_EQ(names(), std::vector<std::string> { "" }) << "no copy once the heap warned";
            exceptions.warned = false;
            // The earlier refusal does not last: once the warning is gone, a new count fills the
            // row.
            shaper->getCopyCount()->setValue(2.0F);
            EXPECT_EQ(names(), (std::vector<std::string> { "", "$shaping", "$shaping" }));
            EXMI::IExmMGR::clearInstance(&exceptions);
            shaper->getCopyCount()->setValue(3.0F);
            // The count was set to 3, yet the two copies made before stay untouched.
            EXPECT_EQ(names(), (std::vector<std::string> { "", "$shaping", "$shaping" }))
                << "without the exception manager nothing changes";
            // Back in place before shaping ends, so the ending runs with a manager again.
            EXMI::IExmMGR::registerInstance(&exceptions);
            shaper->endShaping(2);
            shaper->endShaping(3);
        });
    }

    TEST_F(ShaperPreview, CopiesAreMadeWhenTheHistoryCanGiveNoRoom)
    {
        onUi([this] {
            shaper->startShaping();
            // The override keeps answering 0 however much history is given up, so waiting for room
            // could never succeed.
            CRoomUepMGR::free = 0;
            shaper->getCopyCount()->setValue(2.0F);
            EXPECT_EQ(names(), (std::vector<std::string> { "", "$shaping", "$shaping" }))
                << "only a copy that cannot be made ends the row";
            // Ending then sees the model's real room again.
            CRoomUepMGR::free = -1;
            shaper->endShaping(2);
            shaper->endShaping(3);
        });
    }

} // namespace
} // namespace UICEby
