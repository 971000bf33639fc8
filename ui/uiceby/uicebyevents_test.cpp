/*
 * Checks the event classes of the embroidery control from three sides: the ids and pool sizes they
 * carry, the order in which constructor arguments land in their fields, and the release of
 * reference-counted payloads when an event waits in a queue or is refused. The first two need no
 * framework objects, as they read constants and members directly. The last posts through an
 * OMReactive bound to a thread that never runs, so an accepted event stays queued until the thread
 * object is destroyed.
 */
#include "ui/uiceby/uicebyevents.h"

#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "persistence/pcc/ccatalogentry.h"
#include "ui/uiceby/iuiebydesigncb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    // The pack expands in argument order, so position i of the vector is position i of the event
    // list; the id check below depends on that.
    template <class... Events> std::vector<OMEventId> idsOf() { return { Events::kId... }; }
    template <class... Events> std::vector<std::uint16_t> poolsOf() { return { Events::kPoolSize... }; }

    TEST(UICEbyEvents, OneBlockOfIdsWithOneGapAndOnlyTheDesignChangePooled)
    {
// One macro feeds both vectors, so ids and pool sizes come from the same classes in the same
// order. That order is the order of the ids: a name inserted or moved here shifts the id expected
// of those after it.
#define ZEL_ALL_EVENTS                                                                                                 \
    evUICEbyInitialize, evUICEbyDeInitialize, evUICEbyTerminate, evUICEbyStart, evUICEbyLoadDesign,                    \
        evUICEbySelectCatalogEntry, evUICEbyNewDesign, evUICEbyStitchOut, evUICEbyEditDesign, evUICEbyAddDesign,       \
        evUICEbyStitchingStarted, evUICEbyStitchingStoppedByUser, evUICEbyHoopAttached, evUICEbyNoHoopAttached,        \
        evUICEbyDesignChanged, evUICEbyCheckDesignOutline, evUICEbyCheckDesignTopLeft, evUICEbyCheckDesignTopRight,    \
        evUICEbyCheckDesignBottomLeft, evUICEbyCheckDesignBottomRight, evUICEbyHoopMovingNotAllowed,                   \
        evUICEbyStitchingStoppedLayerFinished, evUICEbyStitchingStoppedBeginSecured,                                   \
        evUICEbyStitchingStoppedDesignFinished, evUICEbyEscape, evUICEbySelectTestDesign,                              \
        evUICEbySelectDesignByNumber, evUICEbySkipStitches, evUICEbyUndoSkipStitches, evUICEbyOK,                      \
        evUICEbyMoveHoopToThreadingPosition, evUICEbyAdjustThreadTension, evUICEbySaveDesign, evUICEbyWriteDesign,     \
        evUICEbyDeleteDesign, evUICEbyError, evUICEbyUniqueEntryName, evUICEbyThreadBreakage,                          \
        evUICEbyChangeThreadBrand, evUICEbyStitchingStoppedNextStitchOutOfHoop, evUICEbyHoopPosChanged,                \
        evUICEbyStitchingStatus, evUICEbyStopLayerSelected, evUICEbyChangeStitchSettings,                              \
        evUICEbyNearestStitchSelected, evUICEbyAddBastingStitches, evUICEbyRemoveBastingStitches,                      \
        evUICEbyEndlessEbyFillHoop, evUICEbyCheckDesignCenter, evUICEbyMode, evUICEbyHoopDataChanged,                  \
        evUICEbyStartShaper, evUICEbyPositionDesign, evUICEbyMoveHoop, evUICEbyWait, evUICEbyInitStitchData
        const std::vector<OMEventId> ids = idsOf<ZEL_ALL_EVENTS>();
        const std::vector<std::uint16_t> pools = poolsOf<ZEL_ALL_EVENTS>();
#undef ZEL_ALL_EVENTS
        ASSERT_EQ(ids.size(), 56u);
        // Index 47 expects 11248 and index 48 expects 11250, which steps over the gap; the last
        // index, 55, expects 11257.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // 11249 belongs to no class.
            EXPECT_EQ(ids[i], static_cast<OMEventId>(11201 + i + (i >= 48 ? 1 : 0)));
            // Index 14, the design change, is 11215 and expects a pool of 8; the others expect 0.
            // The id is streamed so that a failure tells which class it was.
            EXPECT_EQ(pools[i], ids[i] == 11215 ? 8 : 0) << ids[i];
        }
        // The event must answer to its own id and to neither neighbour, so an id that is off by
        // one shows up here.
        const evUICEbyWait wait;
        EXPECT_TRUE(wait.isTypeOf(11256));
        EXPECT_FALSE(wait.isTypeOf(11255));
        EXPECT_FALSE(wait.isTypeOf(11257));
    }

    TEST(UICEbyEvents, FieldsComeInTheirOrder)
    {
        // The four values differ, so two swapped constructor arguments cannot pass unnoticed.
        const evUICEbyStitchingStatus status(1, 2, 3, 4);
        EXPECT_EQ(status.mStitchIndex, 1);
        EXPECT_EQ(status.mLayerIndex, 2);
        EXPECT_EQ(status.mLayerTime, 3);
        EXPECT_EQ(status.mTotalTime, 4);
        const evUICEbyNearestStitchSelected stitch(5, 6, -1);
        EXPECT_EQ(stitch.mPreviousStitch, 5);
        EXPECT_EQ(stitch.mSelectedStitch, 6);
        EXPECT_EQ(stitch.mStitchDelta, -1);
        const evUICEbyStopLayerSelected layer(7, 8);
        EXPECT_EQ(layer.mPreviousLayer, 7);
        EXPECT_EQ(layer.mSelectedLayer, 8);
        // A negative count has to survive the constructor, so the field must stay signed.
        EXPECT_EQ(evUICEbySkipStitches(-12).mCount, -12);
        EXPECT_EQ(evUICEbyAddBastingStitches(1).mAlongHoop, 1);
        EXPECT_EQ(evUICEbyMode(3).mMode, 3);
        std::string name = "Rose.exp";
        const evUICEbyUniqueEntryName unique(name);
        // Changing the source string after construction would show through if the event kept a
        // reference to it.
        name[0] = 'N';
        EXPECT_EQ(unique.mName, "Rose.exp") << "a copy";
    }

    TEST(UICEbyEvents, ADesignListenerThatOverridesNothingTakesEveryNotification)
    {
        // The interface is instantiated directly, so this test also stops compiling once one of
        // its notifications becomes pure virtual.
        IUIEbyDesignCB quiet;
        quiet.onDesignChanged(true, 3);
        quiet.onStitchSelected(1, 2, -1);
        quiet.onStopLayerSelected(0, 1);
    }

    // Reports its own destruction through a flag of the test. The flag is held by reference and
    // must therefore outlive the reader.
    class CWatchedReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CWatchedReader(bool& gone)
            : mGone(gone)
        {
        }
        ~CWatchedReader() override { mGone = true; }

    private:
        bool& mGone;
    };

    // A thread never started, with room for one event: the second post is
    // refused and the framework deletes the event at once.
    class UICEbyEventRefusal : public ::testing::Test {
    protected:
        void TearDown() override
        {
            // The reactive was built on a raw pointer to the thread, so it goes first. Both resets
            // do nothing when the test has already emptied the pointers.
            reactive.reset();
            thread.reset();
        }
        std::unique_ptr<OMThread> thread = std::make_unique<OMThread>("Full", 0, 0, 1, false);
        std::unique_ptr<OMReactive> reactive = std::make_unique<OMReactive>(thread.get());
    };

    TEST_F(UICEbyEventRefusal, AWaitingEventKeepsItsEntryAndEveryEventReleasesWhatItHolds)
    {
        bool readerGone = false;
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("Rose.exp", nullptr));
        // A raw pointer watches the count without adding to it. It stays valid after the handle is
        // emptied because the queued event still holds the entry.
        PCC::CCatalogNode* const node = entry.get();
        // This event takes the queue's single place, so the posts that follow are refused.
        ASSERT_TRUE(reactive->gen(new evUICEbyLoadDesign(TReaderPtr(new CWatchedReader(readerGone)), entry)));
        // The catalogue drops its entry while the event waits.
        entry = PCC::CCatalogNodePtr();
        EXPECT_EQ(node->getReferenceCount(), 1u) << "the waiting event holds it";
        EXPECT_EQ(node->getName(), "Rose.exp");
        EXPECT_FALSE(readerGone);

        const PCC::CCatalogNodePtr other(new PCC::CCatalogEntry("Other.exp", nullptr));
        EXPECT_FALSE(reactive->gen(new evUICEbySelectCatalogEntry(other)));
        // The one reference left is the local handle's; a count of 2 would mean that the refused
        // event leaked its own.
        EXPECT_EQ(other->getReferenceCount(), 1u) << "the refused event released its own";
        const UICI::CUIConfirmationTokenPtr token(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), nullptr));
        EXPECT_FALSE(reactive->gen(new evUICEbyInitialize(token)));
        EXPECT_EQ(token->getRefCount(), 1u);

        // The flag is a local of this test, while the fixture's members outlive the test body. The
        // thread, and the queued event with it, must go here, while the flag still exists.
        reactive.reset();
        thread.reset();
        EXPECT_TRUE(readerGone) << "the queued event went with its thread, and its reader with it";
    }

} // namespace
} // namespace UICEby
