#include "messaging/cmdi/ctypedcmd.h"

#include "messaging/testing/cmditestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::ElementsAreArray;
    using ::testing::IsEmpty;

    // Ends only when the test says.
    class CCmdHeldProbe : public CMDI::CTypedCmd<CCmdHeldProbe> {
    public:
        ZEL_COMMAND(CCmdHeldProbe)
        void doExecute() override { ++mRuns; }
        void prepare() override { ++mPrepares; }
        void onCancel() override { ++mCancels; }

        int mRuns = 0;
        int mPrepares = 0;
        int mCancels = 0;
    };

    // Ends with its held command; stop() ends it first, as a timeout would.
    class CCmdSingleHolder : public CMDI::CTypedSingleCmdHolder<CCmdSingleHolder> {
    public:
        ZEL_COMMAND(CCmdSingleHolder)
        void doExecute() override
        {
            if (!runNested())
                notifyFailed();
        }
        void stop()
        {
            stopNested();
            if (isRunning())
                notifyFailed();
        }
        CMDI::COwned<ICmd>& held() { return mHeld; }

        CMDI::COwned<ICmd> mHeld;
        std::vector<bool> mEnds;

    private:
        void onNestedEnd(bool successful) override
        {
            mEnds.push_back(successful);
            if (successful)
                notifySuccessful();
            else
                notifyFailed();
        }
    };

    class CTypedSingleCmdHolderTest : public CmdiTest {
    protected:
        void TearDown() override
        {
            onThread([&] { clear(); });
            CmdiTest::TearDown();
        }

        // A new holder, with a held probe or none, prepared and started in a
        // session of its own.
        CCmdHeldProbe* start(bool withHeld)
        {
            CCmdHeldProbe* held = withHeld ? new CCmdHeldProbe() : nullptr;
            onThread([&] {
                clear();
                mCallback = std::make_unique<CRecordingCB>(thread());
                mSession = std::make_unique<CMDI::CCmdSession>(thread(), nullptr);
                mHolder = std::make_unique<CCmdSingleHolder>();
                mHolder->mHeld.reset(held);
                mHolder->setSession(mSession.get());
                mHolder->prepare();
                mHolder->execute(mCallback.get());
            });
            return held;
        }

        void clear()
        {
            mHolder.reset();
            mSession.reset();
            mCallback.reset();
        }

        std::unique_ptr<CRecordingCB> mCallback;
        std::unique_ptr<CMDI::CCmdSession> mSession;
        std::unique_ptr<CCmdSingleHolder> mHolder;
    };

    TEST_F(CTypedSingleCmdHolderTest, PreparationAndSessionReachTheHeldCommand)
    {
        CCmdHeldProbe* held = start(true);
        EXPECT_EQ(held->mPrepares, 1);
        EXPECT_EQ(held->getSession(), mSession.get());
        EXPECT_EQ(held->mRuns, 1);
        EXPECT_EQ(held->getCallback(), mHolder.get());
    }

    TEST_F(CTypedSingleCmdHolderTest, TheHeldCommandsEndIsTakenOnceAndOnlyWhileItRuns)
    {
        using TStep = std::function<void(CCmdSingleHolder&, CCmdHeldProbe&)>;
        const TStep succeed = [](CCmdSingleHolder&, CCmdHeldProbe& h) { h.notifySuccessful(); };
        const TStep fail = [](CCmdSingleHolder&, CCmdHeldProbe& h) { h.notifyFailed(); };
        const TStep stop = [](CCmdSingleHolder& c, CCmdHeldProbe&) { c.stop(); };
        const TStep cancel = [](CCmdSingleHolder& c, CCmdHeldProbe&) { c.cancel(); };
        // Steps in one group run before any report is handed over.
        struct Case {
            const char* name;
            std::vector<std::vector<TStep>> groups;
            std::vector<bool> ends;
            std::vector<std::string> reports;
            int cancels;
        };
        const Case cases[] = {
            { "success", { { succeed } }, { true }, { "successful" }, 0 },
            { "failure", { { fail } }, { false }, { "failed" }, 0 },
            { "end overtaken by a stop", { { succeed, stop } }, {}, { "failed" }, 1 },
            { "end overtaken by a cancel", { { succeed, cancel } }, {}, {}, 1 },
            // What an ended command leaves in place goes with the tree's cancel.
            { "cancel after the end", { { succeed }, { cancel } }, { true }, { "successful" }, 1 },
            { "stop after the end", { { fail }, { stop } }, { false }, { "failed" }, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CCmdHeldProbe* held = start(true);
            for (const std::vector<TStep>& group : c.groups) {
                onThread([&] {
                    for (const TStep& step : group)
                        step(*mHolder, *held);
                });
                oxf::test::settle();
            }
            EXPECT_THAT(mHolder->mEnds, ElementsAreArray(c.ends));
            EXPECT_THAT(mCallback->reports(), ElementsAreArray(c.reports));
            EXPECT_EQ(held->mCancels, c.cancels);
            EXPECT_THAT(takeAssertions(), IsEmpty());
        }
    }

    TEST_F(CTypedSingleCmdHolderTest, WithoutAHeldCommandNothingIsPassedOn)
    {
        start(false);
        EXPECT_THAT(mCallback->reports(), ElementsAre("failed"));
        onThread([&] {
            mHolder->prepare();
            mHolder->cancel();
        });
        EXPECT_THAT(mHolder->mEnds, IsEmpty());
        EXPECT_THAT(takeAssertions(), IsEmpty());
    }

} // namespace
} // namespace CMDITest
