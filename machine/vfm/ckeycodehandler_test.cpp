/*
 * Drives a handler with key messages over a map that is written as XML into the fixture's
 * persistence and loaded from there. A typical test stores its rows with useMap, builds the
 * handler, registers named callbacks, sends keys and compares the names collected in the log. The
 * map and the key states are process-wide, so they are reset between tests. The last tests cover
 * the audio clicks and the script command that waits for a function.
 */
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/testing/cmachinefixture.h"
#include "machine/vfm/ccmdvfmcheckfunction.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfm/iaudiofeedback.h"
#include "machine/vfm/istateobserver.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "machine/vfm/vfmregistration.h"
#include "machine/vfm/vfmtrace.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VFM;
using CMDITest::CScriptText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One map entry in short form. The defaults make a function that fires on press, with priority 0
// and no exclusions.
struct CRow {
    std::uint16_t function;
    std::vector<std::uint16_t> keys;
    bool onPressed = true;
    std::uint16_t priority = 0;
    std::vector<std::uint16_t> excludes = {};
};

// Builds the entries through the map's own factory and streams them in row order, without sorting,
// so the load has to sort.
std::string mapXml(const std::vector<CRow>& rows)
{
    CKeyCodeMap map;
    SERI::IComplexTypeFactory& factory = map;
    // The getter is read-only, hence the cast. The pushed entries belong to the map, which deletes
    // them at the end of this function.
    std::vector<CKeyCodeMapEntry*>& entries = const_cast<std::vector<CKeyCodeMapEntry*>&>(map.getEntries());
    for (const CRow& row : rows) {
        auto* entry = static_cast<CKeyCodeMapEntry*>(factory.create(CKeyCodeMapEntry::kClassName));
        entry->mVirtualFunctionCode = row.function;
        entry->mKeyCodes = row.keys;
        entry->mActivationOnPressed = row.onPressed;
        entry->mPriority = row.priority;
        entry->mXorFunctions = row.excludes;
        entries.push_back(entry);
    }
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(map);
    return text;
}

class CCallback : public IVirtualFunctionCB {
public:
    CCallback(MachineTest::CLog& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void onVirtualFunction() override { mLog.add(mName); }

private:
    MachineTest::CLog& mLog;
    std::string mName;
};

class KeyCodeHandlerTest : public MachineTest::CMachineFixture, public CScriptText {
protected:
    void SetUp() override
    {
        CMachineFixture::SetUp();
        // Key states outlive a handler: a key that one test leaves pressed would still be held in
        // the next.
        KICI::CMsgKICKeyStateChanged::resetKeyStates();
        CKeyCodeMap::release();
    }
    void TearDown() override
    {
        // The handler goes before the map is released, because its delegators refer to the map's
        // entries.
        onThread([this] {
            mCallbacks.clear();
            mHandler.reset();
        });
        CKeyCodeMap::release();
        CMachineFixture::TearDown();
    }
    void useMap(const std::vector<CRow>& rows)
    {
        mPersistence->stored[CKeyCodeMap::kClassName] = mapXml(rows);
        // Drops a loaded map, so that the next getInstance reads the new text. No handler may
        // still be using the old entries here.
        CKeyCodeMap::release();
    }
    void makeHandler()
    {
        onThread([this] {
            mHandler = std::make_unique<CKeyCodeHandler>();
            mHandler->startBehavior();
        });
    }
    CCallback* on(std::uint16_t function, const std::string& name)
    {
        onThread([&] {
            // Held by pointer, so the addresses given to the handler survive the growth of the
            // vector.
            mCallbacks.push_back(std::make_unique<CCallback>(mLog, name));
            mHandler->registerVirtualFunctionCB(function, mCallbacks.back().get());
        });
        return mCallbacks.back().get();
    }
    void key(std::int32_t code, bool pressed)
    {
        mKeys.send(code, pressed);
        // Lets the message be handled before the caller reads the log.
        oxf::test::settle();
    }

    KICI::CMsgKICKeyStateChanged::Sender mKeys;
    std::unique_ptr<CKeyCodeHandler> mHandler;
    std::vector<std::unique_ptr<CCallback>> mCallbacks;
};

TEST_F(KeyCodeHandlerTest, TheMapIsSortedByFunctionAndAFailedLoadLeavesItEmpty)
{
    // Stored out of order as 40, 3, 17; the binary search in findEntry needs them as 3, 17, 40.
    useMap({ { 40, { 1 } }, { 3, { 2 } }, { 17, { 3 } } });
    std::vector<std::uint16_t> codes;
    for (const CKeyCodeMapEntry* entry : CKeyCodeMap::getInstance().getEntries())
        codes.push_back(entry->mVirtualFunctionCode);
    EXPECT_THAT(codes, ElementsAre(3, 17, 40));
    ASSERT_NE(CKeyCodeMap::getInstance().findEntry(17), nullptr);
    EXPECT_EQ(CKeyCodeMap::getInstance().findEntry(18), nullptr);

    mPersistence->stored[CKeyCodeMap::kClassName] = "<root><broken";
    CKeyCodeMap::release();
    EXPECT_THAT(CKeyCodeMap::getInstance().getEntries(), IsEmpty());
}

TEST_F(KeyCodeHandlerTest, AnElementOfAnotherClassIsDroppedWithAnError)
{
    std::string text = mapXml({ { 5, { 1 } }, { 6, { 2 } } });
    const std::size_t first = text.find(CKeyCodeMapEntry::kClassName);
    ASSERT_NE(first, std::string::npos);
    // Only the first class name is changed, so the element for function 5 is refused and the one
    // for 6 stays.
    text.replace(first, std::string(CKeyCodeMapEntry::kClassName).size(), "WhiteListEntry");
    mPersistence->stored[CKeyCodeMap::kClassName] = text;
    CKeyCodeMap::release();
    ASSERT_EQ(CKeyCodeMap::getInstance().getEntries().size(), 1u);
    EXPECT_EQ(CKeyCodeMap::getInstance().getEntries().front()->mVirtualFunctionCode, 6);
    EXPECT_THAT(texts("VFM"), ElementsAre("VFM::CKeyCodeMap: WhiteListEntry is no KeyCodeMapEntry"));
    EXPECT_THAT(takeAssertions(), IsEmpty());
}

TEST_F(KeyCodeHandlerTest, OnlyTheLaterCallbackIsCalled)
{
    useMap({ { 32, { 10 } } });
    makeHandler();
    CCallback* earlier = on(32, "earlier");
    CCallback* later = on(32, "later");
    key(10, true);
    EXPECT_THAT(mLog.take(), ElementsAre("later"));
    // Not on top: stays.
    onThread([&] { mHandler->unregisterVirtualFunctionCB(earlier); });
    // No release came in between: a repeated press message fires the callback again.
    key(10, true);
    EXPECT_THAT(mLog.take(), ElementsAre("later"));
    onThread([&] { mHandler->unregisterVirtualFunctionCB(later); });
    key(10, true);
    EXPECT_THAT(mLog.take(), ElementsAre("earlier"));
    onThread([&] { mHandler->unregisterVirtualFunctionCB(earlier); });
    EXPECT_FALSE(mHandler->isRegistered(32));
    key(10, true);
    EXPECT_THAT(mLog.take(), IsEmpty());
}

TEST_F(KeyCodeHandlerTest, FunctionsOnOneKeyAreArbitrated)
{
    // Rows with the callbacks expected on one press of key 9. Where the functions exclude each
    // other, priority 5 beats 2, and at equal priority f1 wins; without exclusion both fire.
    // Priority 0 stands outside the contest: 0 against 5 fires both despite the exclusions.
    struct Case {
        const char* name;
        std::vector<CRow> rows;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        { "exclusive, low first", { { 1, { 9 }, true, 2, { 2 } }, { 2, { 9 }, true, 5, { 1 } } }, { "f2" } },
        { "exclusive, high first", { { 1, { 9 }, true, 5, { 2 } }, { 2, { 9 }, true, 2, { 1 } } }, { "f1" } },
        { "no exclusion", { { 1, { 9 }, true, 2 }, { 2, { 9 }, true, 5 } }, { "f1", "f2" } },
        { "equal priorities", { { 1, { 9 }, true, 3, { 2 } }, { 2, { 9 }, true, 3, { 1 } } }, { "f1" } },
        { "priority 0 always", { { 1, { 9 }, true, 0, { 2 } }, { 2, { 9 }, true, 5, { 1 } } }, { "f1", "f2" } },
    };
    for (const Case& c : cases) {
        useMap(c.rows);
        makeHandler();
        on(1, "f1");
        on(2, "f2");
        key(9, true);
        std::vector<std::string> fired = mLog.take();
        std::sort(fired.begin(), fired.end());
        EXPECT_EQ(fired, c.fired) << c.name;
        key(9, false);
        // This must happen before the next useMap, which releases the map that the delegators
        // refer to.
        onThread([this] {
            mHandler.reset();
            mCallbacks.clear();
        });
    }
}

TEST_F(KeyCodeHandlerTest, ACombinationFiresOnThePressThatCompletesIt)
{
    useMap({ { 50, { 10, 11 } }, { 51, { 12 }, false } });
    makeHandler();
    on(50, "both");
    on(51, "released");
    key(10, true);
    EXPECT_THAT(mLog.take(), IsEmpty());
    key(11, true);
    EXPECT_THAT(mLog.take(), ElementsAre("both"));
    // Neither release fires 50, and pressing 12 doesn't fire 51, which waits for the key to go up.
    key(10, false);
    key(11, false);
    key(12, true);
    EXPECT_THAT(mLog.take(), IsEmpty());
    key(12, false);
    EXPECT_THAT(mLog.take(), ElementsAre("released"));
}

TEST_F(KeyCodeHandlerTest, TheMessageFiresAFunctionWithoutItsKey)
{
    useMap({ { 33, { 3 }, false }, { 60, { 4, 5 } } });
    makeHandler();
    on(33, "release");
    on(60, "pair");
    VFMI::CMsgVFMVirtualFunction::Sender fire;
    fire.send(33);
    // Two keys stop 60 and a missing entry stops 61; only 33 gets through, played as a release of
    // key 3.
    fire.send(60);
    fire.send(61);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("release"));
    EXPECT_FALSE(KICI::CMsgKICKeyStateChanged::isKeyPressed(3));
    // Raised only now, so the two lines expected below come from the second round of sends.
    getTraceArea().setLevel(TCSI::eTraceInfo);
    fire.send(60);
    fire.send(61);
    oxf::test::settle();
    EXPECT_THAT(texts("VFM"),
        ElementsAre("Only one Keycode have to exist for the VF_*",
            "no KeyCode Map entry for this functionId. For using CMsgVFMVirtualFunction you need to define a keycode "
            "for your VF_*"));
}

TEST_F(KeyCodeHandlerTest, AStartupKeyHeldBeforehandIsReported)
{
    useMap({ { 28, { 20 } }, { 60, { 21 } } });
    // Both keys go down before the handler exists. Key 20 belongs to function 28, a start-up
    // function, so its subscription asks for the current state; key 21 belongs to none and stays
    // silent.
    key(20, true);
    key(21, true);
    makeHandler();
    on(28, "startup");
    on(60, "other");
    EXPECT_THAT(mLog.take(), ElementsAre("startup"));
}

TEST_F(KeyCodeHandlerTest, AFunctionWithoutEntryIsNotRegistered)
{
    useMap({});
    makeHandler();
    getTraceArea().setLevel(TCSI::eTraceInfo);
    CCallback* callback = on(77, "x");
    // Without an entry the registration returns before setIndex, so the index is still 0.
    EXPECT_EQ(callback->getIndex(), 0);
    EXPECT_THAT(texts("VFM"), ElementsAre("no KeyCode Map entry for this functionId"));
}

TEST_F(KeyCodeHandlerTest, AStateIsEnteredAndLeftOnce)
{
    class CObserver : public IStateObserver {
    public:
        explicit CObserver(MachineTest::CLog& log)
            : mLog(log)
        {
        }
        void onStateEntered(std::uint16_t code) override { mLog.add("enter " + std::to_string(code)); }
        void onStateExited(std::uint16_t code) override { mLog.add("exit " + std::to_string(code)); }
        MachineTest::CLog& mLog;
    };
    useMap({ { 32, { 1 }, true }, { 33, { 1 }, false } });
    makeHandler();
    CObserver observer(mLog);
    // One key drives both ends: pressing 1 fires 32 and enters, releasing it fires 33 and leaves.
    // The second press and the second release find the state already changed and log nothing.
    onThread([&] { mHandler->registerStateObserver(&observer, 32, 33); });
    key(1, true);
    key(1, true);
    key(1, false);
    key(1, false);
    EXPECT_THAT(mLog.take(), ElementsAre("enter 32", "exit 33"));
    onThread([&] { mHandler->unregisterStateObserver(&observer); });
    key(1, true);
    EXPECT_THAT(mLog.take(), IsEmpty());
}

TEST_F(KeyCodeHandlerTest, AtMostOneClickIn50Ms)
{
    class CClicks : public IAudioFeedback {
    public:
        void play(std::int32_t) override { ++count; }
        std::atomic<int> count { 0 };
    };
    useMap({});
    makeHandler();
    CClicks clicks;
    onThread([&] { mHandler->setAudioFeedback(&clicks); });
    // Requests at 0, 4 and so on up to 36 ms fall within the first click's 50 ms. The loop ends at
    // 40 ms and 20 more make 60, so the next request plays.
    for (int i = 0; i < 10; ++i) {
        CKeyCodeHandler::requestAudioFeedback(1);
        advance(4);
    }
    EXPECT_EQ(clicks.count, 1);
    advance(20);
    CKeyCodeHandler::requestAudioFeedback(1);
    oxf::test::settle();
    EXPECT_EQ(clicks.count, 2);
    // The local clicks object dies before TearDown destroys the handler, so its pointer is taken
    // back here.
    onThread([&] { mHandler->clearAudioFeedback(); });
}

TEST_F(KeyCodeHandlerTest, TheFunctionCheckWaitsForItsFunction)
{
    useMap({ { 32, { 10 } }, { 33, { 10 }, false } });
    CMDI::registerCommands();
    CMDI::registerScriptCommands();
    registerCommands();
    auto sessions = std::make_unique<CMDITest::CScriptSessions>("VFMS");
    auto check = [&](const char* timeout, const char* function) {
        CMDITest::CScriptRun& run = sessions->start(
            script({ element("CCmdVFMCheckFunction", value("TimeoutMs", timeout) + value("FunctionId", function)) }));
        oxf::test::settle();
        return &run;
    };
    // A timeout of 0 decides at once by the key state. With key 10 up, 32 isn't active, 33 is
    // because it wants the key released, and 99 has no entry.
    EXPECT_EQ(check("0", "32")->result(), "failed");
    EXPECT_EQ(check("0", "33")->result(), "successful");
    EXPECT_EQ(check("0", "99")->result(), "failed");
    // These two wait for the function to fire. Function 33 is already active when limited starts,
    // yet it fails after 100 ms, because the press of key 10 fires 32 and not 33.
    CMDITest::CScriptRun* waiting = check("-1", "32");
    CMDITest::CScriptRun* limited = check("100", "33");
    key(10, true);
    EXPECT_EQ(waiting->result(), "successful");
    EXPECT_EQ(check("0", "32")->result(), "successful");
    advance(100);
    EXPECT_EQ(limited->result(), "failed");
    sessions.reset();
}

} // namespace
