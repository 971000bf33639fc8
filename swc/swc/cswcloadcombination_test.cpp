// A stored combination loaded through the sewing controller's message into
// the real stitch processor: the run folder's two-pattern combination
// becomes the active one, and a broken one leaves it active.

#include "messaging/msgi/imsgchannel.h"
#include "persistence/testing/plaitestsupport.h"
#include "swc/swc/cswcerrorhandler.h"
#include "swc/swc/cswcmsgbusclient.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcsavecombination.h"
#include "swc/testing/cswcmodechangertest.h"
#include "tools/usdgen/twopatterns.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/cstoredtextreader.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/cusp2003stitchmanagerhelper.h"
#include "usp/usp/iuspmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using SWC::test::CSwcModeChangerTest;

// The processor's reports as the sewing screens get them.
class CReportLog : public SWCI::CMsgSWCException::CMsgSWCExceptionReceiver {
public:
    // The test reads the texts right after the load without running a queue, so reports are taken
    // by direct call.
    CReportLog() { setDirectCall(true); }
    void onMessage(const SWCI::CMsgSWCException& m) override { texts.push_back(m.getArgument1()); }
    std::vector<std::string> texts;
};

// Counts the reprocessing of the combination.
class CReprocessCounter : public USP::test::CRecordingUserCB {
public:
    void combinationReprocessed() override { ++reprocessed; }
    int reprocessed = 0;
};

// Joins the message client and the controller to a full stitch processor in place of the base
// fixture's simple one. Tests send messages through the client and look at the result in the
// processor; everything that touches either runs through onSwc().
class SwcLoadCombination : public CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        CSwcModeChangerTest::SetUp();
        boot();
        onSwc([this] {
            facade = std::make_unique<USP::CUniversalSewingProcessor>();
            facade->setUserCallback(&user);
            facade->initializeMachineDefaults(0);
            // Replaces the base fixture's processor for the length of the test; TearDown() puts it
            // back.
            controller->processor = facade.get();
            client = std::make_unique<SWC::CSwcMsgBusClient>(mgr->getThread());
            client->setParts(nullptr, stitch, controller);
            client->subscribe(333, 100, false);
            EXPECT_TRUE(client->startBehavior());
        });
    }
    void TearDown() override
    {
        // Taken apart against the order of construction: the client stops receiving before it is
        // destroyed, and the controller gets its former processor back before the facade goes, so
        // it never points to a destroyed one.
        onSwc([this] {
            client->unsubscribe();
            client.reset();
            controller->processor = &processor;
            facade.reset();
        });
        // One test starts messaging, so it is reset here for those that follow.
        MSGI::IMsgChannel::resetMessaging();
        CSwcModeChangerTest::TearDown();
    }
    // The run folder's combination as the generator writes it, or an empty
    // one stored the same way.
    std::string storedTwoPatterns(bool empty = false)
    {
        std::string text;
        onSwc([&] {
            USP::IUspManager& root = *facade->getRoot();
            // The packer comes from the facade's own root, and the patterns are built with that
            // root's element factory.
            std::unique_ptr<USP::CElementTreePacker> packer(root.createElementTreePacker());
            packer->setCombination(empty ? USP::test::makeCombination(*root.getElementFactory(), {})
                                         : USDGEN::makeTwoPatterns(*root.getElementFactory()));
            packer->setObjectId(USDGEN::kObjectId);
            {
                // The inner block ends the output before the text is fetched, so that anything
                // written on closing is included.
                SERI::CTextFileOutput output("made.usd", SERI::CTextFileOutput::eCompactXml);
                output.streamObject(*packer);
            }
            packer->clear();
            text = files.files["made.usd"];
        });
        return text;
    }
    // The active combination saved through the sewing controller's message;
    // the text written into the entry.
    std::string save()
    {
        // The counted handle keeps the entry alive after the temporary message is gone, so its
        // text can still be read.
        MMU::CRcPtr<USP::test::CStoredTextWriter> entry(new USP::test::CStoredTextWriter(files));
        onSwc([&] { client->onMessage(SWCI::CMsgSWCSaveCombination(entry.get())); });
        return entry->text;
    }
    void load(const std::string& text)
    {
        onSwc([&] { client->onMessage(SWCI::CMsgSWCLoadNewCombination(new USP::test::CStoredTextReader(files, text))); });
    }
    // The active combination, its pattern count and its title; counted
    // handles stay on the SWC thread.
    struct CActive {
        // Serves for comparing identity. The counted handle is released before active() returns,
        // so this pointer must not be dereferenced.
        const USP::AElement* combination = nullptr;
        // Stays -1 when there is no active combination, which differs from 0 for an empty one.
        std::int32_t patterns = -1;
        std::string title;
    };
    CActive active()
    {
        CActive found;
        onSwc([&] {
            const USP::RcElementPtr combination = facade->getRoot()->getProcessor()->getCombination();
            found.combination = combination.get();
            if (combination) {
                found.patterns = combination->getChildCount();
                combination->getTitle(found.title);
            }
        });
        return found;
    }
    // Keeps the order of the trace and passes over warnings and other lines, so a test can compare
    // the complete list of errors.
    std::vector<std::string> errors(const char* area)
    {
        std::vector<std::string> found;
        for (const auto& line : lines(area))
            if (line.type == TCSI::eTraceError)
                found.push_back(line.text);
        return found;
    }

    SERI::CTestFileAccess files;
    // The facade holds its address, so it is declared earlier and outlives the facade.
    CReprocessCounter user;
    std::unique_ptr<USP::CUniversalSewingProcessor> facade;
    std::unique_ptr<SWC::CSwcMsgBusClient> client;
};

TEST_F(SwcLoadCombination, TheStoredTwoPatternCombinationBecomesTheActiveOne)
{
    // Prepared against the machine's ranges, the run folder's combination
    // gives the processor nothing to report.
    SWC::CSwcErrorHandler handler;
    std::unique_ptr<CReportLog> reports;
    // The receiver is created and destroyed on the SWC thread, and it must exist before the load
    // to catch the reports.
    onSwc([&] {
        reports = std::make_unique<CReportLog>();
        facade->setErrorHandler(&handler);
    });
    load(storedTwoPatterns());
    onSwc([&] {
        // The handler is a local of this test while the facade lives until TearDown(), so it has
        // to be detached here.
        facade->setErrorHandler(nullptr);
        EXPECT_EQ(reports->texts, std::vector<std::string>());
        reports.reset();
    });
    const CActive loaded = active();
    ASSERT_NE(loaded.combination, nullptr);
    EXPECT_EQ(loaded.patterns, 2);
    EXPECT_EQ(loaded.title, "Two patterns");
    bool processed = false;
    // A combination that is merely set would pass the checks above; this one asks whether the
    // processor has also worked it through.
    onSwc([&] { processed = facade->isProcessed(); });
    EXPECT_TRUE(processed);
    EXPECT_TRUE(errors("SWC").empty());
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcLoadCombination, ASavedCombinationLoadsAgainAsTheSameTree)
{
    // Keeps the user settings that a single-mode save stores.
    PLAI::test::CFakePersistence store;
    load(storedTwoPatterns());
    // The comparison runs between two saves, not with the generator's text, so it doesn't require
    // both writers to produce the same characters.
    const std::string saved = save();
    ASSERT_FALSE(saved.empty());
    load(saved);
    const CActive reloaded = active();
    ASSERT_NE(reloaded.combination, nullptr);
    EXPECT_EQ(reloaded.patterns, 2);
    EXPECT_EQ(reloaded.title, "Two patterns");
    // What the second load holds is written back unchanged.
    EXPECT_EQ(save(), saved);
    // One entry for each of the two saves; the loads store nothing.
    EXPECT_EQ(store.stores, (std::vector<std::string> { "PropertyStream", "PropertyStream" }));
    EXPECT_TRUE(errors("SWC").empty());
    EXPECT_TRUE(errors("USP").empty());
    EXPECT_TRUE(exm.take().empty());
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcLoadCombination, ABrokenStoredCombinationIsRefusedAndTheActiveOneStays)
{
    const std::string whole = storedTwoPatterns();
    load(whole);
    const CActive before = active();
    ASSERT_NE(before.combination, nullptr);
    // The first third breaks off in the middle of the text, so the elements that follow are
    // missing and no stitch can be selected.
    load(whole.substr(0, whole.size() / 3));
    // The same address shows that the old tree was kept, not replaced by an equal one.
    EXPECT_EQ(active().combination, before.combination);
    EXPECT_EQ(errors("SWC"),
        (std::vector<std::string> { "onMsgSWCLoadNewCombination()  the combination could not be loaded" }));
    EXPECT_EQ(errors("USP"), (std::vector<std::string> { "USP::CSwcCombinationSupplier: Selected Stitch not found" }));
    // The failure has to reach the operator's message as well as the trace; the last entry is the
    // one from this load.
    EXPECT_EQ(exm.take().back(), "23 Selected Stitch not found");
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcLoadCombination, AnEmptyStoredCombinationFailsItsChecksAndTheActiveOneStays)
{
    const std::string empty = storedTwoPatterns(true);
    // Single mode runs first, because the loop switches to combination mode and doesn't switch
    // back.
    for (const bool combinationMode : { false, true }) {
        SCOPED_TRACE(combinationMode ? "combination mode" : "single mode");
        if (combinationMode)
            onSwc([&] {
                // The mode parameter is set before the mode is entered, so both agree when the
                // combination is loaded.
                facade->setControlLinkValue(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
                    nullptr, true, true, false, PARI::LAYER_TEMP);
                facade->enterCombinationMode();
            });
        load(storedTwoPatterns());
        const CActive before = active();
        // In the second pass a two-pattern combination is already active. The count must still be
        // 2, which shows that the load replaces it; adding would give 4.
        ASSERT_EQ(before.patterns, 2);
        load(empty);
        const CActive after = active();
        EXPECT_EQ(after.combination, before.combination);
        EXPECT_EQ(after.patterns, 2);
        EXPECT_EQ(after.title, "Two patterns");
        bool processed = false;
        std::string supplied;
        onSwc([&] {
            processed = facade->isProcessed();
            // The supplier holds what a save writes and could differ from the processor's tree, so
            // a refused load must leave both as they were.
            facade->getRoot()->getUspStitchManager()->getCurrentSupplier()->getTitle(supplied);
        });
        EXPECT_TRUE(processed);
        EXPECT_EQ(supplied, "Two patterns") << "what a save would store";
    }
    // One refusal for each mode, with the same text.
    EXPECT_EQ(errors("SWC"),
        (std::vector<std::string>(2, "onMsgSWCLoadNewCombination()  the combination could not be loaded")));
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SwcLoadCombination, TheStitchManagersTimerReprocessesOnceAfterItsDelay)
{
    // The message timers tick once messaging runs.
    MSGI::IMsgChannel::startMessaging();
    load(storedTwoPatterns());
    std::unique_ptr<USP::CUsp2003StitchManagerHelper> helper;
    onSwc([&] {
        helper = std::make_unique<USP::CUsp2003StitchManagerHelper>(facade->getRoot()->getUspStitchManager());
        // Started twice in a row to show that the pending run is replaced. If both starts counted,
        // the total below would be 2.
        helper->restart();
        // A second start replaces the pending one.
        helper->restart();
    });
    bool armed = false;
    onSwc([&] { armed = helper->isArmed(); });
    EXPECT_TRUE(armed);
    // After 50 ms nothing may have run yet; after 150 ms in all, it must have run once. The delay
    // therefore lies between the two.
    oxf::test::advance(50ms);
    EXPECT_EQ(user.reprocessed, 0);
    oxf::test::advance(100ms);
    onSwc([&] { armed = helper->isArmed(); });
    EXPECT_FALSE(armed);
    EXPECT_EQ(user.reprocessed, 1);
    // Another 300 ms would be enough for a repeating timer to fire again, so the unchanged count
    // shows a single run.
    oxf::test::advance(300ms);
    EXPECT_EQ(user.reprocessed, 1);
    // The helper works on the facade's stitch manager, so it is destroyed before TearDown()
    // removes the facade, and on the SWC thread.
    onSwc([&] { helper.reset(); });
}

} // namespace
