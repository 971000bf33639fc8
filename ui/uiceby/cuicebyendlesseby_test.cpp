/*
 * Exercises CUICEbyEndlessEby against a real hoop model and combined document, with a test hoop
 * store, a test bus manager and a design manager whose stitch room can be set. The static geometry
 * helpers and CValue are checked without a fixture. The other tests use EndlessEby, where make()
 * builds hoop, document and the object under test and has to run before add() puts in a design.
 * Work on these objects goes through ui(), and results come back in captured locals. A test that
 * calls initFillHoop() ends with discardSnapshot().
 */
#include "ui/uiceby/cuicebyendlesseby.h"

#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    using SPoint = CUICEbyEndlessEby::SPoint;

    // The design manager with a stitch room the test sets.
    class CRoomUepMGR : public UEPExp::CUepExpMGR {
    public:
        // Read from the field at each call, so a test can change the room between two runs of
        // initFillHoop().
        std::int32_t getFreeStitchCount() override { return free; }
        std::int32_t getUsedStitchCount() override { return 0; }
        std::int32_t free = 1000000;
    };

    // hoop and document are raw pointers created in make() and taken down by the handler
    // registered in SetUp(). They stay null in a test that never gets that far, so the handler
    // checks them.
    class EndlessEby : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            // An instance left over from earlier would otherwise still be in place when the base
            // fixture sets up.
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CUIKitWorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            HGD::CHoopMgr::resetInstance();
            store = std::make_unique<HGD::test::CHoopStore>();
            CUICEbySettings::reset();
            // The instance is handed to IUepMGR and ended by deleteInstance() in TearDown(), so
            // the fixture must not delete it itself.
            manager = new CRoomUepMGR();
            UEPI::IUepMGR::setInstance(manager);
            // Only registered here. The lambda captures this, so it sees the pointers as they are
            // when it runs, not the nulls they hold now.
            atEnd([this] {
                ui([this] {
                    // Goes first because it was built on the document and the hoop, which are
                    // still alive at this point.
                    endless.reset();
                    if (document != nullptr) {
                        document->terminate();
                        // Gives back the reference that make() took with addRef().
                        document->release();
                    }
                    if (hoop != nullptr)
                        hoop->deinitialize(UICI::CUIConfirmationTokenPtr());
                });
                // A separate piece of work, queued after the one that deinitializes the hoop, so
                // terminate() comes last.
                ui([this] {
                    if (hoop != nullptr)
                        hoop->terminate();
                });
            });
        }
        void TearDown() override
        {
            // The base fixture goes down while the design manager, hoop manager, store and bus are
            // still registered. The hoop manager is then reset before the store is destroyed.
            CUIKitWorkerFixture::TearDown();
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
        }
        // Callers capture locals by reference and read them on the next line, so this relies on
        // runOn() returning only after the work has run.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // A rectangular hoop of the size, or none for a width of 0.
        void make(std::int16_t w = 1000, std::int16_t h = 1000)
        {
            // With a width of 0 the store gets no hoop and none is selected below, but the hoop
            // model itself is still created.
            if (w > 0) {
                HGD::CHoop data(101);
                data.setHoopName("Square");
                data.setHardwareId(1);
                data.setPresserFootNames({ "" });
                data.setBasic(1);
                data.setSize(HGD::CPoint(w, h));
                data.setHoopCentre(HGD::CPoint(static_cast<std::int16_t>(w / 2), static_cast<std::int16_t>(h / 2)));
                HGD::test::setRectangle(data, 0, 0, w, h);
                store->put(data);
            }
            // A failing ASSERT in here leaves only the lambda, not the test. The members not yet
            // set then stay null, which the end handler allows for.
            ui([this, w] {
                hoop = new CUICEbyModelHoop();
                ASSERT_TRUE(hoop->create());
                ASSERT_TRUE(hoop->startBehavior(worker.thread.get()));
                hoop->initialize(UICI::CUIConfirmationTokenPtr());
                document = new CUICEbyCombinedDesign();
                document->addRef();
                ASSERT_TRUE(document->resolveRelations());
                document->setHoopModel(hoop);
                if (w > 0)
                    document->selectHoop(0);
                // Built last, since it takes both the document and the hoop.
                endless = std::make_unique<CUICEbyEndlessEby>(document, hoop);
                ASSERT_TRUE(endless->create());
            });
        }
        // A design of four rounds over the box.
        void add(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, int rounds = 4)
        {
            ui([&] {
                auto* stitches = new UEPI::CSimpleStitchIterator();
                UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
                // Each round stitches the four corners, so the stitch count is 4 * rounds: 16 by
                // default and 1200 for 300 rounds. The bounding box stays the same whatever the
                // number of rounds.
                for (int round = 0; round < rounds; ++round) {
                    stitches->addStitch(static_cast<float>(minX), static_cast<float>(minY), 0);
                    stitches->addStitch(static_cast<float>(maxX), static_cast<float>(minY), 0);
                    stitches->addStitch(static_cast<float>(maxX), static_cast<float>(maxY), 0);
                    stitches->addStitch(static_cast<float>(minX), static_cast<float>(maxY), 0);
                }
                document->addDesignFromStitches(access, 0, false);
            });
        }
        // The default of -1 asks getDesignOrCombined() for the combined design instead of a single
        // one.
        UEPI::CBoundingBox box(std::int32_t index = -1)
        {
            UEPI::CBoundingBox b;
            ui([&] { document->getDesignBoundingBox(document->getDesignOrCombined(index), b); });
            return b;
        }
        // The names of the top-level designs (a group is one), in order.
        std::vector<std::string> names()
        {
            std::vector<std::string> out;
            ui([&] {
                // Indices run without gaps from 0, and the first null design ends the loop.
                for (std::int32_t i = 0; UEPI::IDesign* design = document->getDesignOrCombined(i); ++i) {
                    const char* name = design->getName();
                    // A std::string must not be built from a null pointer, so a design without a
                    // name is listed as an empty string.
                    out.emplace_back(name != nullptr ? name : "");
                }
            });
            return out;
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        // Kept only to set free; see SetUp() for who owns it.
        CRoomUepMGR* manager = nullptr;
        CUICEbyModelHoop* hoop = nullptr;
        // Holds one reference, taken in make().
        CUICEbyCombinedDesign* document = nullptr;
        std::unique_ptr<CUICEbyEndlessEby> endless;
    };

    TEST(EndlessEbyShapes, LinkPointsAndArrowsFollowTheirTable)
    {
        UEPI::CBoundingBox b;
        // The order is minX, maxY, maxX, minY, so the box spans 100 to 300 across and 200 to 400
        // up.
        b.set(100, 400, 300, 200);
        // Types 1 to 3 run along the top from left to right, 4 is the middle of the right side, 5
        // to 7 run back along the bottom and 8 is the middle of the left side. The spacing of 7
        // moves only the top and bottom points: 400 + 7 = 407 and 200 - 7 = 193. The quarter
        // points are 100 + 200 / 4 = 150 and 250. Type 0 gives the origin.
        const SPoint expected[] = { { 0, 0 }, { 150, 407 }, { 200, 407 }, { 250, 407 }, { 300, 300 }, { 250, 193 },
            { 200, 193 }, { 150, 193 }, { 100, 300 } };
        for (std::int32_t type = 0; type < 9; ++type)
            EXPECT_EQ(CUICEbyEndlessEby::linkPoint(type, b, 7), expected[type]) << type;

        // The path starts 70 units below the link point (100 - 70 = 30), goes up to it, strokes
        // two barbs that reach 50 back and 50 to either side, and returns along the shaft. The
        // first and last points are repeated, so the order and the duplicates are part of what is
        // compared.
        const std::vector<SPoint> top = CUICEbyEndlessEby::markerPath(2, { 10, 100 });
        const std::vector<SPoint> wantTop = { { 10, 30 }, { 10, 30 }, { 10, 30 }, { 10, 100 }, { -40, 50 }, { 10, 100 },
            { 60, 50 }, { 10, 100 }, { 10, 30 }, { 10, 30 } };
        EXPECT_EQ(top, wantTop);
        // A bottom marker is the same shape upside down: the shaft starts at 100 + 70 = 170 and
        // the barbs end at 100 + 50 = 150.
        EXPECT_EQ(CUICEbyEndlessEby::markerPath(6, { 10, 100 })[0], (SPoint { 10, 170 }));
        EXPECT_EQ(CUICEbyEndlessEby::markerPath(6, { 10, 100 })[4], (SPoint { -40, 150 }));
        // For the sides the shape is turned by a quarter: the shaft lies along x from 100 - 70 =
        // 30, and the barbs end at x = 50 with y = 10 + 50 and 10 - 50.
        const std::vector<SPoint> right = CUICEbyEndlessEby::markerPath(4, { 100, 10 });
        EXPECT_EQ(right[0], (SPoint { 30, 10 }));
        EXPECT_EQ(right[4], (SPoint { 50, 60 }));
        EXPECT_EQ(right[6], (SPoint { 50, -40 }));
        EXPECT_EQ(CUICEbyEndlessEby::markerPath(8, { 100, 10 })[0], (SPoint { 170, 10 }));
        EXPECT_TRUE(CUICEbyEndlessEby::markerPath(0, { 1, 1 }).empty());
    }

    TEST(EndlessEbyShapes, ValuesTruncateAndNotifyOnlyOnChange)
    {
        struct CCount : UIF::CUIFModelCB {
            void modelChanged() override { ++count; }
            int count = 0;
        } listener;
        CUICEbyEndlessEby::CValue value(0, 0, 0, 10);
        value.addListener(&listener);
        value.setValue(2.9F);
        // 2.1 truncates to 2, the value already held, so no second notification follows.
        value.setValue(2.1F);
        EXPECT_EQ(value.getValue(), 2.0F);
        EXPECT_EQ(listener.count, 1);
        EXPECT_TRUE(value.isSelected());
        // A new default and a new maximum notify once each although the value stays 2, which
        // brings the count to 3. With the default now equal to the value, isSelected() turns
        // false.
        value.setDefault(2.0F);
        value.setMax(5.0F);
        EXPECT_EQ(listener.count, 3);
        EXPECT_FALSE(value.isSelected());
        value.removeListener(&listener);
    }

    TEST_F(EndlessEby, MarkerOffsetHalvesTheSpacingOnlyWithMarkersOnBothSides)
    {
        make();
        ui([this] {
            endless->getSpacingModel()->setValue(7.0F);
            EXPECT_EQ(endless->markerOffset(), 7);
            // Marker 2 sits at the top, opposite the bottom markers that are on from the start.
            // Each side now gets half the spacing, and 7 / 2 truncates to 3.
            endless->getMarkerModel(2)->setValue(1.0F);
            EXPECT_EQ(endless->markerOffset(), 3);
            // A negative spacing is not halved even with markers on both sides.
            endless->getSpacingModel()->setValue(-4.0F);
            EXPECT_EQ(endless->markerOffset(), -4);
        });
    }

    // The cap and the proposal are checked apart. A design at x = 2000 lies outside the 1000 wide
    // hoop, so just 1 repeat is proposed although 80 are allowed. Room for less than one more
    // design still allows 1 repeat when it is above 1000 stitches, and otherwise 0.
    TEST_F(EndlessEby, InitProposesTheRepeatsThatFitAndCapsThemByTheRoom)
    {
        struct SCase {
            const char* what;
            std::int32_t free;
            std::int32_t minX;
            float maxRepeats;
            float repeats;
        };
        // The design is 100 tall and holds 1200 stitches.
        const SCase cases[] = {
            { "room for all", 1000000, 100, 80.0F, 9.0F },
            { "room for 3", 1200 * 3, 100, 3.0F, 3.0F },
            { "too little room, more than 1000", 1001, 100, 1.0F, 1.0F },
            { "too little room, at most 1000", 10, 100, 0.0F, 0.0F },
            { "no hoop above the left edge", 1000000, 2000, 80.0F, 1.0F },
        };
        make();
        for (const SCase& c : cases) {
            // The cases share one document, so each has to start without the design of the case
            // before.
            ui([&] { document->clearDocument(); });
            add(c.minX, 100, c.minX + 99, 199, 300);
            // The 1200 on top stand for the stitches of the design itself, so c.free is the room
            // left for repeats: 3600 / 1200 gives the cap of 3.
            manager->free = c.free + 1200;
            ui([&] {
                endless->initFillHoop();
                EXPECT_EQ(endless->getRepeatCountModel()->getMax(), c.maxRepeats) << c.what;
                EXPECT_EQ(endless->getRepeatCountModel()->getValue(), c.repeats) << c.what;
                EXPECT_EQ(endless->getRepeatCountModel()->getDefault(), c.repeats) << c.what;
                endless->discardSnapshot();
            });
        }
    }

    TEST_F(EndlessEby, WithoutAHoopOrStitchesEverythingEndsClean)
    {
        make(0);
        ui([this] {
            endless->initFillHoop();
            EXPECT_EQ(endless->getRepeatCountModel()->getMax(), 80.0F);
            EXPECT_EQ(endless->getRepeatCountModel()->getValue(), 1.0F);
            EXPECT_TRUE(endless->usableHoopBox().isEmpty());
            EXPECT_EQ(endless->computeFillScale(), 1.0F);
            // A hoop change with no hoop to fit into must keep the count at 1.
            endless->onSelectedHoopChanged();
            EXPECT_EQ(endless->getRepeatCountModel()->getValue(), 1.0F);
            endless->discardSnapshot();
        });
    }

    TEST_F(EndlessEby, RepeatsAreCentredStackedAndGroupedIntoOneDesign)
    {
        make();
        add(100, 100, 199, 199);
        ui([this] {
            endless->initFillHoop();
            // Set after initFillHoop(), because that call writes its own proposal into the same
            // model.
            endless->getRepeatCountModel()->setValue(3.0F);
            endless->getSpacingModel()->setValue(10.0F);
            endless->createRepeats();
        });
        // dx = (1000 - 100) / 2 - 100 = 350; dy = (1000 - (1000 - 20 - 300) / 2) - 199 = 461: the top repeat
        // spans 561..660, the two below follow 110 units apart.
        const UEPI::CBoundingBox all = box();
        // The left edge is 100 + 350 = 450 and the right edge 199 + 350 = 549.
        EXPECT_EQ(all.minX, 450);
        EXPECT_EQ(all.maxX, 549);
        EXPECT_EQ(all.maxY, 660);
        // One step is the height of 100 plus the spacing of 10. The stack ends at 561 - 220 = 341
        // and so covers 3 * 100 + 2 * 10 = 320 units.
        EXPECT_EQ(all.minY, 561 - 2 * 110);
        EXPECT_EQ(names().size(), 1U);
        ui([this] { endless->discardSnapshot(); });
    }

    // The group takes the first design and as many designs after it as there
    // are clones; with two designs the last clone stays on its own.
    TEST_F(EndlessEby, TheGroupHoldsTheFirstDesignAndOneDesignPerClone)
    {
        make();
        add(100, 100, 199, 199);
        add(300, 100, 399, 199);
        ui([this] {
            endless->initFillHoop();
            endless->getRepeatCountModel()->setValue(2.0F);
            endless->createRepeats();
        });
        const std::vector<std::string> shown = names();
        // The group counts as one entry, so the other is the clone left outside it. The size is
        // asserted because shown[1] is read next.
        ASSERT_EQ(shown.size(), 2U);
        EXPECT_EQ(shown[1], "$endless_cloned_design");
        ui([this] { endless->discardSnapshot(); });
    }

    // The preview's arrows sit on the edges of the stack; with one repeat the
    // spacing moves nothing.
    TEST_F(EndlessEby, ThePreviewArrowsSitOnTheStackWhateverTheSpacing)
    {
        make();
        add(300, 300, 699, 699);
        // The widget has to outlive the test body, as it is deleted on the worker by the handler
        // below. The shared holder keeps the pointer reachable until then, and deleting it is
        // harmless if it was never set.
        auto held = std::make_shared<UIF::CUIFWidget*>(nullptr);
        atKitEnd([this, held] { ui([held] { delete *held; }); });
        const auto reds = [&] {
            UIF::CUIFWidget*& widget = *held;
            std::vector<std::pair<int, int>> at;
            ui([&] {
                // Made on the first call only, so both drawings use the same widget and the same
                // area.
                if (widget == nullptr) {
                    widget = new UIF::test::CTestWidget(100, 100, 200, 200);
                    root->addChild(widget, false);
                    widget->resize(PegRect(100, 100, 299, 299));
                }
                // The whole root is painted grey before each drawing. Without this, red pixels of
                // the first drawing could remain and be counted in the second.
                screen->invalidate(root->clipRect());
                screen->beginDraw(root);
                screen->rectangle(root->clipRect(), PegColor(0x808080, 0x808080, PegColor::fill), 0);
                screen->endDraw();
                screen->invalidate(widget->clipRect());
                screen->beginDraw(widget);
                endless->draw(widget);
                screen->endDraw();
                // A fixed scan order, row by row, lets the two lists be compared directly.
                for (int y = 100; y <= 299; ++y)
                    for (int x = 100; x <= 299; ++x)
                        if (pixel(x, y) == 0xBF0000u)
                            at.emplace_back(x, y);
            });
            return at;
        };
        const std::vector<std::pair<int, int>> flat = reds();
        // Two empty lists would be equal too, and the comparison below would then prove nothing.
        ASSERT_FALSE(flat.empty()) << "markers 5 and 7 are on";
        ui([this] { endless->getSpacingModel()->setValue(300.0F); });
        EXPECT_EQ(reds(), flat);
    }

    TEST_F(EndlessEby, CancellingLeavesTheDocumentAsItWasAndFinishingIsOneUndoStep)
    {
        make();
        add(100, 100, 199, 199);
        const UEPI::CBoundingBox before = box();
        // Cancel: restore and discard, as the chart does on escape.
        ui([this] {
            endless->initFillHoop();
            endless->getRepeatCountModel()->setValue(2.0F);
            endless->createRepeats();
            // Restoring needs the snapshot, so it has to come before the discard.
            endless->restoreSnapshot();
            endless->discardSnapshot();
        });
        EXPECT_EQ(box(), before);
        EXPECT_EQ(names(), (std::vector<std::string> { "" }));

        // Finish: repeats, markers, one undo step back to the snapshot.
        std::int32_t undoBefore = 0;
        ui([&] {
            // Taken before initFillHoop(), so anything recorded from the snapshot to the discard
            // counts towards the single step expected.
            undoBefore = document->getUndoControl()->getUndoCount();
            endless->initFillHoop();
            endless->getRepeatCountModel()->setValue(2.0F);
            endless->createRepeats();
            endless->addMarkers();
            endless->discardSnapshot();
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undoBefore + 1);
            // Two markers are stitched, but only one link point is the reference: 7 is chosen and
            // 5 is not.
            EXPECT_EQ(endless->getLinkPointModel(7)->getValue(), 1.0F);
            EXPECT_EQ(endless->getLinkPointModel(5)->getValue(), 0.0F);
        });
        // The repeats and the two markers (5 and 7, grouped) follow.
        EXPECT_EQ(names().size(), 2U);
        ui([this] {
            const std::int32_t layers = document->getStopLayerCount();
            // At least three layers means that one or more belong to the stitching, ahead of the
            // last two, which are the markers.
            ASSERT_GE(layers, 3);
            for (std::int32_t i = layers - 2; i < layers; ++i) {
                UEPI::IStopLayer* layer = document->getStopLayer(i);
                ASSERT_NE(layer, nullptr);
                const UEPI::IThreadData* thread = layer->getThreadData();
                ASSERT_NE(thread, nullptr);
                EXPECT_EQ(thread->getRed(), 255);
                EXPECT_EQ(thread->getGreen(), 0);
                EXPECT_EQ(thread->getBlue(), 0);
                EXPECT_STREQ(thread->getBrand(), "EndlessMarker");
                EXPECT_STREQ(thread->getCode(), "1");
            }
            // This single call has to take back the markers and the repeats together.
            document->undo();
        });
        EXPECT_EQ(box(), before);
        EXPECT_EQ(names(), (std::vector<std::string> { "" }));
    }

    TEST_F(EndlessEby, TheLinkPointsJoinOneRepeatToTheNext)
    {
        struct SCase {
            std::int32_t type;
            std::int32_t spacing;
            SPoint start;
            SPoint end;
        };
        // The box is (100, 100)-(299, 399).
        const SCase cases[] = {
            { 2, 0, { 199, 399 }, { 199, 100 } },
            { 2, -4, { 199, 395 }, { 199, 100 } },
            { 7, -4, { 150, 104 }, { 150, 399 } },
            { 4, 0, { 299, 249 }, { 100, 249 } },
            { 8, 5, { 100, 249 }, { 299, 249 } },
        };
        make();
        add(100, 100, 299, 399);
        for (const SCase& c : cases) {
            ui([&] {
                endless->getSpacingModel()->setValue(static_cast<float>(c.spacing));
                endless->selectReferenceLinkPoint(c.type);
                SPoint start;
                SPoint end;
                document->getBorderRefStartPoint(start.x, start.y);
                document->getBorderRefEndPoint(end.x, end.y);
                EXPECT_EQ(start, c.start) << c.type << " " << c.spacing;
                EXPECT_EQ(end, c.end) << c.type << " " << c.spacing;
                // The choice is exclusive: selecting one type must also clear the type chosen by
                // the case before.
                for (std::int32_t t = 0; t < 9; ++t)
                    EXPECT_EQ(endless->getLinkPointModel(t)->getValue(), t == c.type ? 1.0F : 0.0F);
            });
        }
    }

} // namespace
} // namespace UICEby
