#include "ui/uicutil/uicutilevents.h"

#include "frame/osswin32/cosservicemgr.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "persistence/sddi/cpropertyset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    template <class... Events> std::vector<OMEventId> idsOf() { return { Events::kId... }; }
    template <class... Events> std::vector<std::uint16_t> poolsOf() { return { Events::kPoolSize... }; }

    TEST(UICUtilEvents, OneBlockOfIdsAndOnlyTheKnobTurnIsPooled)
    {
#define ZEL_ALL_EVENTS                                                                                                 \
    evUICUtilInitialize, evUICUtilDeinitialize, evUICUtilTerminate, evUICUtilSDAcquire, evUICUtilSDReceiveDevice,      \
        evUICUtilDevicePassivated, evUICUtilDeviceActivated, evUICUtilPCCReceiveFolder,                                \
        evUICUtilSDOpenCatalogEntryReader, evUICUtilSDReceiveReader, evUICUtilPCCOpenFolder, evUICUtilMIEValueChanged, \
        evUICUtilPCCCatalogChanged, evUICUtilSDCreateCatalogEntry, evUICUtilSDError, evUICUtilPCCReceiveEntry,         \
        evUICUtilSDOpenCatalogEntryWriter, evUICUtilSDReceiveWriter, evUICUtilSDDeleteCatalogEntry,                    \
        evUICUtilSDSuccess, evUICUtilSDChangeCatalogEntry, evUICUtilSDReceiveEntryName,                                \
        evUICUtilSDMakeUniqueEntryName, evUICUtilSDOverwriteCatalogEntry, evUICUtilSDDeleteAllCatalogEntries,          \
        evUICUtilFinished, evUICUtilSDEmptyAllCatalogEntries, evUICUtilTestSoundOn, evUICUtilTestSoundOff,             \
        evUICUtilMessageBoxShow, evUICUtilSDDeleteAllCatalogEntriesRecursively, evUICUtilLoadThumbnail,                \
        evUICUtilThumbnailLoaded
        const std::vector<OMEventId> ids = idsOf<ZEL_ALL_EVENTS>();
        const std::vector<std::uint16_t> pools = poolsOf<ZEL_ALL_EVENTS>();
#undef ZEL_ALL_EVENTS
        ASSERT_EQ(ids.size(), 33u);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i], static_cast<OMEventId>(13001 + i));
            EXPECT_EQ(pools[i], ids[i] == 13012 ? 30 : 0) << ids[i];
        }
        const evUICUtilTerminate terminate;
        EXPECT_TRUE(terminate.isTypeOf(13003));
        EXPECT_FALSE(terminate.isTypeOf(13002));
        EXPECT_FALSE(terminate.isTypeOf(13004));

        // The knob turns' pool counts what it handed out; its ring works
        // through the OS services.
        const bool ownServices = !OSSI::hasInstance();
        if (ownServices)
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        const std::int32_t before = evUICUtilMIEValueChanged::getWaitingCount();
        auto* turn = new evUICUtilMIEValueChanged(3);
        EXPECT_EQ(evUICUtilMIEValueChanged::getWaitingCount(), before + 1);
        delete turn;
        EXPECT_EQ(evUICUtilMIEValueChanged::getWaitingCount(), before);
        if (ownServices)
            OSSI::deleteInstance();
    }

    // A thread never started, with room for one event: the second post is
    // refused and the framework deletes the event at once.
    class UICUtilEventRefusal : public ::testing::Test {
    protected:
        void TearDown() override
        {
            reactive.reset();
            thread.reset();
        }
        std::unique_ptr<OMThread> thread = std::make_unique<OMThread>("Full", 0, 0, 1, false);
        std::unique_ptr<OMReactive> reactive = std::make_unique<OMReactive>(thread.get());
    };

    TEST_F(UICUtilEventRefusal, CountedPayloadsLiveExactlyAsLongAsTheEventAndTextsAreCopies)
    {
        const TPropertySetPtr properties(new SDDI::CPropertySet());
        std::string name = "a.usd";
        {
            const evUICUtilSDCreateCatalogEntry held(name, properties.get());
            name[0] = 'b';
            EXPECT_EQ(held.mName, "a.usd");
            EXPECT_EQ(properties->getReferenceCount(), 2u);
        }
        EXPECT_EQ(properties->getReferenceCount(), 1u);

        ASSERT_TRUE(reactive->gen(new evUICUtilSDOverwriteCatalogEntry(PCC::CCatalogNodePtr(), properties.get())));
        EXPECT_EQ(properties->getReferenceCount(), 2u) << "the queued event holds one";
        EXPECT_FALSE(reactive->gen(new evUICUtilSDChangeCatalogEntry(PCC::CCatalogNodePtr(), properties.get(), true)));
        EXPECT_EQ(properties->getReferenceCount(), 2u) << "the refused event released its own";
        reactive.reset();
        thread.reset();
        EXPECT_EQ(properties->getReferenceCount(), 1u) << "the queued event went with its thread";
    }

} // namespace
} // namespace UICUtil
