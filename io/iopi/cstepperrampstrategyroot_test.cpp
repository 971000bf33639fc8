#include "io/iopi/cstepperrampstrategyroot.h"

#include "io/iopi/cstepperrampstrategyaslateaspossible.h"
#include "io/iopi/cstepperrampstrategybestspeed.h"
#include "io/iopi/cstepperrampstrategycalculatedramp.h"
#include "io/iopi/cstepperrampstrategydelay.h"
#include "io/iopi/cstepperrampstrategydynamic.h"
#include "io/iopi/cstepperrampstrategydynamicsymetric.h"
#include "io/iopi/cstepperrampstrategyenablestallguard.h"
#include "io/iopi/cstepperrampstrategyproxy.h"
#include "io/iopi/cstepperrampstrategyrepeatableramp.h"
#include "io/iopi/cstepperrampstrategyscale.h"
#include "io/iopi/cstepperrampstrategysetcalculatedcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttableom2.h"
#include "io/iopi/cstepperrampstrategysetpatterntablevyra.h"
#include "io/iopi/cstepperrampstrategysimplerampinverteddirection.h"
#include "io/iopi/cstepperrampstrategysteprange.h"
#include "io/iopi/cstepperrampstrategyusecurrenttable.h"
#include "io/iopi/cstepperrampstrategyusecurrenttableitemindex.h"
#include "io/iopi/cstepperrampstrategyusestepdivisor.h"
#include "io/iopi/iopiregistration.h"
#include "io/testing/iopitestsupport.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;

const char* const kClassNames[] = {
    "CStepperRampStrategyWithChildren",
    "CStepperRampStrategyRoot",
    "CStepperRampStrategySimpleRamp",
    "CStepperRampStrategySimpleRampInvertedDirection",
    "CStepperRampStrategyDelay",
    "CStepperRampStrategyEnableStallGuard",
    "CStepperRampStrategyProxy",
    "CStepperRampStrategyStepRange",
    "CStepperRampStrategySetCurrentTable",
    "CStepperRampStrategySetCalculatedCurrentTable",
    "CStepperRampStrategySetCurrentTableOM2",
    "CStepperRampStrategySetPatternTableVyra",
    "CStepperRampStrategyUseCurrentTable",
    "CStepperRampStrategyUseCurrentTableItemIndex",
    "CStepperRampStrategyUseStepDivisor",
    "CStepperRampStrategyCalculatedRamp",
    "CStepperRampStrategyDynamic",
    "CStepperRampStrategyDynamicSymetric",
    "CStepperRampStrategyBestSpeed",
    "CStepperRampStrategyAsLateAsPossible",
    "CStepperRampStrategyRepeatableRamp",
    "CStepperRampStrategyScale",
};

template <class T> T* named(T* strategy, const char* name)
{
    strategy->setStrategyName(name);
    return strategy;
}

// A tree that holds every class, with values other than the defaults.
void fill(CStepperRampStrategyRoot& root)
{
    root.setStrategyName("Ramps");
    auto* calculated = named(new CStepperRampStrategyCalculatedRamp(), "Default");
    calculated->setStepTimes(1200, 250);
    calculated->setStrategyNames("Stall", "Pause");
    root.addChild(calculated);

    auto* group = named(new CStepperRampStrategyWithChildren(), "Group");
    auto* inverted = named(new CStepperRampStrategySimpleRampInvertedDirection(), "Back");
    inverted->setRamp({ 400, 300 });
    group->addChild(inverted);
    auto* delay = named(new CStepperRampStrategyDelay(), "Pause");
    delay->setDelayUs(12345);
    group->addChild(delay);
    group->addChild(named(new CStepperRampStrategyEnableStallGuard(), "Stall"));
    root.addChild(group);

    auto* proxy = named(new CStepperRampStrategyProxy(), "Calibrate");
    proxy->setRealStrategyName("Default");
    root.addChild(proxy);

    auto* range = named(new CStepperRampStrategyStepRange(), "Range");
    range->setStepRange(12);
    range->setLower(simpleRamp({ 900 }, "Low"));
    auto* scale = named(new CStepperRampStrategyScale(), "Scaled");
    scale->setFactor(0.75);
    auto* dynamic = named(new CStepperRampStrategyDynamic(), "Dynamic");
    dynamic->setRamps({ 1000, 500 }, { 900, 400 }, 6);
    scale->setStrategy(dynamic);
    range->setUpper(scale);
    root.addChild(range);

    auto* tables = named(new CStepperRampStrategyWithChildren(), "Tables");
    auto* table = new CStepperRampStrategySetCurrentTable();
    table->setTable(2, { 7, -8, 9 });
    tables->addChild(table);
    auto* calculatedTable = new CStepperRampStrategySetCalculatedCurrentTable();
    calculatedTable->setCurrent(1, 0.5, true);
    tables->addChild(calculatedTable);
    auto* om2 = new CStepperRampStrategySetCurrentTableOM2();
    std::vector<std::int32_t> coil(16, 1);
    coil[3] = -3;
    om2->setCoils(3, coil, std::vector<std::int32_t>(16, -2));
    tables->addChild(om2);
    auto* vyra = new CStepperRampStrategySetPatternTableVyra();
    vyra->setPattern(4, { 1, 2, 3, 4, 5, 6, 7, -9 });
    tables->addChild(vyra);
    auto* use = new CStepperRampStrategyUseCurrentTable();
    use->setTableIdx(1);
    tables->addChild(use);
    auto* item = new CStepperRampStrategyUseCurrentTableItemIndex();
    item->setItemIdx(4000000000u);
    tables->addChild(item);
    auto* divisor = new CStepperRampStrategyUseStepDivisor();
    divisor->setStepDivisor(8);
    tables->addChild(divisor);
    root.addChild(tables);

    auto* best = named(new CStepperRampStrategyBestSpeed(), "Best");
    best->setFastest(false);
    auto* symmetric = new CStepperRampStrategyDynamicSymetric();
    symmetric->setRamp({ 800, 500, 300 }, 4);
    best->addChild(symmetric);
    auto* late = named(new CStepperRampStrategyAsLateAsPossible(), "Late");
    auto* repeatable = new CStepperRampStrategyRepeatableRamp();
    repeatable->addChild(simpleRamp({ 100, 150 }));
    late->addChild(repeatable);
    best->addChild(late);
    root.addChild(best);
}

class RampStrategyFile : public testing::Test {
protected:
    void SetUp() override { registerClasses(); }

    // The file as the project writes it.
    std::string write(CStepperRampStrategyRoot& root, const std::string& name)
    {
        {
            SERI::CTextFileOutput output(name);
            output.streamObject(root);
            EXPECT_TRUE(output.isGood()) << name;
        }
        return mFiles.files.at(name);
    }

    // Loads the text as a file of that name; the trace lines come back.
    bool load(CStepperRampStrategyRoot& root, const std::string& name, const std::string& text, std::string* lines)
    {
        mFiles.files[name] = text;
        testing::internal::CaptureStdout();
        const bool loaded = root.loadFromFile(name);
        const std::string out = testing::internal::GetCapturedStdout();
        if (lines != nullptr)
            *lines = out;
        return loaded;
    }

    COsServices mOs;
    TCSI::CTestTraceController mTrace;
    SERI::CTestFileAccess mFiles;
};

TEST_F(RampStrategyFile, EveryClassIsKnownByItsName)
{
    for (const char* name : kClassNames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SERI::CGlobalFactory::getInstance().isRegistered(name));
        std::unique_ptr<SERI::IComplexType> object(SERI::CGlobalFactory::getInstance().create(name));
        ASSERT_NE(dynamic_cast<IStepperRampStrategy*>(object.get()), nullptr);
        EXPECT_STREQ(object->getClassName(), name);
    }
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(RampStrategyFile, AWrittenTreeReadsBackEqualInBothForms)
{
    CStepperRampStrategyRoot written;
    fill(written);
    for (const char* name : { "ramps.xml", "ramps.txt" }) {
        SCOPED_TRACE(name);
        const std::string text = write(written, name);
        for (const char* className : kClassNames) {
            if (std::string(className) != "CStepperRampStrategyRoot") {
                EXPECT_NE(text.find(className), std::string::npos) << className;
            }
        }

        CStepperRampStrategyRoot read;
        read.addChild(simpleRamp({ 1 }, "Old"));
        std::string lines;
        ASSERT_TRUE(load(read, name, text, &lines)) << lines << text;
        EXPECT_FALSE(read.findStrategy("Old")) << "a load starts from an empty tree";
        EXPECT_EQ(write(read, std::string("again.") + (name + 6)), text);

        // Names refer across the tree once it is read.
        auto* proxy = dynamic_cast<CStepperRampStrategyProxy*>(read.findStrategy("Calibrate").get());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->getRealStrategy().get(), read.findStrategy("Default").get());
        auto* calculated = dynamic_cast<CStepperRampStrategyCalculatedRamp*>(read.findStrategy("Default").get());
        ASSERT_NE(calculated, nullptr);
        EXPECT_EQ(calculated->getAfterAcceleration().get(), read.findStrategy("Stall").get());
        EXPECT_EQ(calculated->getBeforeDeceleration().get(), read.findStrategy("Pause").get());
        // Tables are built from what was read.
        auto* tables = dynamic_cast<CStepperRampStrategyWithChildren*>(read.findStrategy("Tables").get());
        ASSERT_NE(tables, nullptr);
        auto* om2 = dynamic_cast<CStepperRampStrategySetCurrentTableOM2*>(tables->getChildren()[2].get());
        ASSERT_NE(om2, nullptr);
        EXPECT_EQ(om2->getTable()[3], 8 * 16 + 10);
        auto* sine = dynamic_cast<CStepperRampStrategySetCalculatedCurrentTable*>(tables->getChildren()[1].get());
        ASSERT_NE(sine, nullptr);
        EXPECT_EQ(static_cast<std::uint32_t>(sine->getTable()[0]), 0x7F000004u);
    }
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(RampStrategyFile, AFileThatCannotBeReadLeavesAnEmptyTree)
{
    CStepperRampStrategyRoot root;
    root.addChild(simpleRamp({ 1 }, "Old"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(root.loadFromFile("missing.xml"));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(root.getChildren().empty());
    ASSERT_FALSE(mFiles.opened.empty());
    EXPECT_EQ(mFiles.opened.back(), "missing.xml");
}

TEST_F(RampStrategyFile, DataThatBreaksTheTreeFailsTheLoadWithoutAnAssertion)
{
    CStepperRampStrategyRoot good;
    fill(good);
    const std::string text = write(good, "good.xml");
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        { "truncated", text.substr(0, text.size() / 2), "" },
        { "unknown class", replaced("\"CStepperRampStrategyDelay\"", "\"CStepperRampStrategyPause\""),
            "no class creator registered for class: CStepperRampStrategyPause" },
        { "unbound proxy", replaced("<RealStrategyName>Default<", "<RealStrategyName>Nothing<"),
            "names no strategy Calibrate: Nothing" },
        { "OM2 size", replaced("<e>-2 </e>", ""), "\"CoilA\" and \"CoilB\" need 16 levels of -3...3 each" },
        { "OM2 level", replaced("<e>-3 </e>", "<e>4 </e>"), "\"CoilA\" and \"CoilB\" need 16 levels of -3...3 each" },
        { "current factor", replaced("<CurrentFactor>", "<CurrentFactor>3"), "\"CurrentFactor\" must lie in 0...1" },
        { "pattern size", replaced("<e>-9 </e>", ""), "\"Pattern\" needs 8 entries" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStepperRampStrategyRoot root;
        std::string lines;
        EXPECT_FALSE(load(root, "bad.xml", c.text, &lines));
        EXPECT_TRUE(root.getChildren().empty()) << "a failed load keeps nothing of the file";
        EXPECT_NE(lines.find("IOPI/Error"), std::string::npos) << lines;
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        EXPECT_TRUE(mTrace.takeAssertions().empty());
    }
}

TEST_F(RampStrategyFile, ANameThatLeadsBackIsNotBound)
{
    CStepperRampStrategyRoot root;
    auto* outer = named(new CStepperRampStrategyWithChildren(), "Loop");
    auto* proxy = named(new CStepperRampStrategyProxy(), "Self");
    proxy->setRealStrategyName("Loop");
    outer->addChild(proxy);
    root.addChild(outer);
    const std::string text = write(root, "loop.xml");

    CStepperRampStrategyRoot read;
    std::string lines;
    EXPECT_FALSE(load(read, "loop.xml", text, &lines));
    EXPECT_NE(lines.find("Loop leads back to this strategy and is not bound"), std::string::npos) << lines;
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

} // namespace
