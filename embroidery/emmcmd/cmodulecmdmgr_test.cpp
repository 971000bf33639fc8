#include "embroidery/emmcmd/cmodulecmdmgr.h"

#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "messaging/testing/msbitestsupport.h"
#include "persistence/testing/plaitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What went, in order.
std::vector<std::string> gGone;

class CTestManager : public EMMCmd::CModuleCmdMgr {
public:
    EBYI::IEbyDesign* createDesign(OMThread*) override { return nullptr; }
    EBYI::IEbyHoop* createHoop() override { return nullptr; }
};

class CTestCreator : public EMMCmd::IModuleCmdCreator {
public:
    ~CTestCreator() override { gGone.emplace_back("creator"); }
    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override { return nullptr; }
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override { return nullptr; }
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override { return nullptr; }
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override { return nullptr; }
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override { return nullptr; }
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override { return nullptr; }
};

class CTestParameters : public EMMCmd::IModuleEepromParameters {
public:
    ~CTestParameters() override { gGone.emplace_back("parameters"); }
    bool loadModuleParameterList() override
    {
        ++loads;
        return listLoads;
    }
    void requestRead(const std::string&, std::uint32_t) override {}
    void requestWriteValue(const std::string&, std::int32_t) override {}
    void requestWriteText(const std::string&, const std::string&) override {}
    int loads = 0;
    bool listLoads = false;
};

class ModuleCmdMgrTest : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        WorkerFixture::TearDown();
        mPersistence.reset();
    }
    CTestManager mManager;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

TEST_F(ModuleCmdMgrTest, TheStepsWorkOnTheInstalledModuleParametersAndCreator)
{
    EXPECT_TRUE(mManager.doReadConfiguration()) << "nothing installed";
    EXPECT_TRUE(mManager.doResolveRelations());

    CTestParameters* parameters = nullptr;
    runOn(worker, [&parameters] {
        parameters = new CTestParameters();
        EMMCmd::IModuleEepromParameters::setInstance(parameters);
    });
    EMMCmd::IModuleCmdCreator::setInstance(new CTestCreator());
    EXPECT_FALSE(mManager.doReadConfiguration()) << "the list did not load";
    parameters->listLoads = true;
    EXPECT_TRUE(mManager.doReadConfiguration());
    EXPECT_EQ(parameters->loads, 2);
    EXPECT_FALSE(mManager.doResolveRelations()) << "no persistence manager";
    mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
    EXPECT_TRUE(mManager.doResolveRelations());

    gGone.clear();
    runOn(worker, [this] { mManager.doPrepareTermination(); });
    EXPECT_EQ(gGone, (std::vector<std::string> { "parameters", "creator" }));
    EXPECT_EQ(EMMCmd::IModuleEepromParameters::getInstance(), nullptr);
}

} // namespace
