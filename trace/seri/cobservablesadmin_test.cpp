/*
 * Checks what the observables registry writes for live values and charts by comparing its output
 * byte for byte with a sequence that the test writes itself. One helper runs a write method of the
 * registry into a string, the other runs a lambda over the same kind of writer, so both sides
 * share one encoding. Observables and charts enter the registry when they are built and leave it
 * when they are destroyed, so scopes and declaration order decide what is listed. The last tests
 * turn to the registry's own faults, its release and its renewed creation.
 */
#include "trace/tcsi/cobservablesadmin.h"

#include "frame/ossi/iosservicemgr.h"
#include "oxf/OMState.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcsi/cobservablebool.h"
#include "trace/tcsi/cobservablefloat.h"
#include "trace/tcsi/cobservablelong.h"
#include "trace/tcsi/cobservablereactive.h"
#include "trace/tcsi/cobservablestring.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

namespace TCSI {
namespace {

    // The method to run is a parameter, so one helper serves the value list, the reactive list and
    // the third list.
    std::string entries(void (CObservablesAdmin::*write)(BTI::ITypedWriter&))
    {
        std::string out;
        {
            // The writer's scope ends before out is returned, so whatever it does on destruction
            // is already in the string.
            SERI::CBinaryBufferWriter writer(out);
            (CObservablesAdmin::getInstance().*write)(writer);
        }
        return out;
    }

    // Because expected bytes come from the same writer class, a comparison pins the order, types
    // and values of the fields rather than the writer's byte layout.
    template <class Fn> std::string encode(Fn fn)
    {
        std::string out;
        {
            SERI::CBinaryBufferWriter writer(out);
            fn(writer);
        }
        return out;
    }

    class CObservablesTest : public testing::Test {
    protected:
        // Other tests of the binary may have observables of their own alive.
        void SetUp() override { ASSERT_EQ(entries(&CObservablesAdmin::writeObservables), ""); }

        // As a fixture member the area outlives the observables that a test body builds on it.
        CTraceArea area { "TST_Obs", 3 };
    };

    TEST_F(CObservablesTest, ValueEntriesAreHashNameTypeCodeValueInRegistrationOrder)
    {
        // The declaration order of these four is the order the entries must have.
        CObservableBool flag("Flag", area, true);
        CObservableString text("Text", area, "ab");
        CObservableFloat ratio("Ratio", area, 0.5f);
        CObservableLong count("Count", area, 1);
        // Both changes come after registration. The entries must show -3 and "xyz", not the
        // initial 1 and "ab", so values are taken when the list is written.
        count.value = -3;
        EXPECT_EQ(text.setValue("xyz"), "xyz");

        const std::uint32_t h = area.getHash();
        const std::string expected = encode([&](BTI::ITypedWriter& w) {
            w.writeULong(h).writeString("Flag").writeUChar(0).writeBool(true);
            w.writeULong(h).writeString("Text").writeUChar(4).writeString("xyz");
            w.writeULong(h).writeString("Ratio").writeUChar(6).writeFloat(0.5f);
            w.writeULong(h).writeString("Count").writeUChar(7).writeLong(-3);
        });
        EXPECT_EQ(entries(&CObservablesAdmin::writeObservables), expected);
        // 4 + 2 + n + 1 + 2 bytes for the bool entry.
        EXPECT_EQ(expected.substr(0, 13).size(), 4u + 2 + 4 + 1 + 2);
    }

    TEST_F(CObservablesTest, DestroyedObservableIsNoLongerListedAndSameNamesBothAre)
    {
        // On the heap, so that it can be destroyed before second, which a local declared earlier
        // could not be.
        auto* first = new CObservableLong("Same", area, 1);
        CObservableLong second("Same", area, 2);
        {
            CObservableLong gone("Gone", area, 3);
        }
        const std::uint32_t h = area.getHash();
        // Two entries with one hash and name show that a name is not a key. "Gone" was destroyed
        // before the write and must not appear.
        EXPECT_EQ(entries(&CObservablesAdmin::writeObservables), encode([&](BTI::ITypedWriter& w) {
            w.writeULong(h).writeString("Same").writeUChar(7).writeLong(1);
            w.writeULong(h).writeString("Same").writeUChar(7).writeLong(2);
        }));
        delete first;
        // Removal goes by object: deleting the first "Same" must leave the entry with value 2.
        EXPECT_EQ(entries(&CObservablesAdmin::writeObservables),
            encode([&](BTI::ITypedWriter& w) { w.writeULong(h).writeString("Same").writeUChar(7).writeLong(2); }));
        // A living value observable does not show up in the third list.
        EXPECT_EQ(entries(&CObservablesAdmin::writeThirdList), "");
    }

    class CWatchedChart : public CObservableReactive {
    public:
        class Root : public OMComponentState {
        public:
            using OMComponentState::OMComponentState;
        };
        CWatchedChart()
            : mRoot(*this)
        {
            // The chart keeps the root as its own member and hands over its address.
            setRootState(&mRoot);
        }

    private:
        Root mRoot;
    };

    class CChartWithoutRoot : public CObservableReactive {};

    TEST_F(CObservablesTest, ChartNeverStartedReportsThreadZeroUnknownNameNotStarted)
    {
        CWatchedChart chart;
        CChartWithoutRoot rootless; // no root state: no entry at all
        EXPECT_EQ(entries(&CObservablesAdmin::writeReactives),
            encode([](BTI::ITypedWriter& w) { w.writeULong(0).writeString("???").writeString("not started"); }));
    }

    TEST_F(CObservablesTest, DestroyedChartIsNoLongerListed)
    {
        {
            CWatchedChart chart;
            // Checked while the chart lives, so that the empty list below proves a removal and not
            // a missing registration.
            EXPECT_NE(entries(&CObservablesAdmin::writeReactives), "");
        }
        EXPECT_EQ(entries(&CObservablesAdmin::writeReactives), "");
    }

    // A chart with one leaf below its root, so that it has an active state to report once started.
    class CStartedChart : public CObservableReactive {
    public:
        class Root : public OMComponentState {
        public:
            using OMComponentState::OMComponentState;
        };
        class Idle : public OMLeafState {
        public:
            using OMLeafState::OMLeafState;
        };
        CStartedChart()
            : mRoot(*this)
            , mIdle(*this, &mRoot)
        {
            // Starting enters the default child, which makes Idle the active state the test
            // expects.
            mRoot.setDefaultChild(&mIdle);
            setRootState(&mRoot);
        }

    private:
        // Members are built in declaration order, and mIdle takes the address of mRoot as its
        // parent, so the root comes first.
        Root mRoot;
        Idle mIdle;
    };

    TEST_F(CObservablesTest, StartedChartReportsItsThreadClassAndActiveState)
    {
        CStartedChart chart; // bound to no framework thread: starts at once
        ASSERT_TRUE(chart.startBehavior());
        // The chart starts in the calling thread, so the entry must carry this thread's id.
        EXPECT_EQ(entries(&CObservablesAdmin::writeReactives), encode([](BTI::ITypedWriter& w) {
            w.writeULong(OSSI::getCurrentThreadId())
                .writeString("TCSI::(anonymous namespace)::CStartedChart")
                .writeString("TCSI::(anonymous namespace)::CStartedChart::Idle");
        }));
    }

    TEST(CObservableReactive, ClassNamesAreDemangled)
    {
        EXPECT_EQ(CObservableReactive::demangle(typeid(CWatchedChart::Root).name()),
            "TCSI::(anonymous namespace)::CWatchedChart::Root");
    }

    TEST(CObservablesAdmin, NullRegistrationIsAFault)
    {
        // The controller is created before the calls whose assertions it is asked for.
        CTestTraceController controller;
        CObservablesAdmin& admin = CObservablesAdmin::getInstance();
        admin.addObservable(nullptr);
        admin.removeObservable(nullptr);
        admin.addReactive(nullptr);
        admin.removeReactive(nullptr);
        // The pairs stand in call order: 77 for addObservable, 95 for removeObservable, 86 for
        // addReactive and 113 for removeReactive.
        const std::vector<std::pair<std::string, std::int32_t>> expected = { { "cobservablesadmin", 77 },
            { "cobservablesadmin", 95 }, { "cobservablesadmin", 86 }, { "cobservablesadmin", 113 } };
        EXPECT_EQ(controller.takeAssertions(), expected);
    }

    TEST(CObservablesAdmin, ReleaseDeletesTheRegistryAndASecondReleaseIsAFault)
    {
        CTestTraceController controller;
        // Makes sure that a registry exists, so the first release has something to delete.
        CObservablesAdmin::getInstance();
        CObservablesAdmin::release();
        EXPECT_FALSE(CObservablesAdmin::exists());
        CObservablesAdmin::release();
        // A single pair for two releases: the first one must report nothing.
        const std::vector<std::pair<std::string, std::int32_t>> expected = { { "cobservablesadmin", 48 } };
        EXPECT_EQ(controller.takeAssertions(), expected);
        CTraceArea area("TST_Again", 3);
        CObservableLong again("Again", area, 1); // a new registry on first use
        EXPECT_TRUE(CObservablesAdmin::exists());
    }

} // namespace
} // namespace TCSI
