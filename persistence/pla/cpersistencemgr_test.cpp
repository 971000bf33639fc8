#include "persistence/pla/cpersistencemgr.h"

#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/testing/msbitestsupport.h"
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/pla/cxmlfiledevice.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cdatafoldertest.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PLA {
namespace {

    // A provider that answers nothing; only its life counts here.
    class CDevice : public SDDI::ILogicDeviceProvider {
    public:
        explicit CDevice(bool& gone)
            : mGone(gone)
        {
        }
        ~CDevice() override { mGone = true; }
        void changeCatalogEntry(
            const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void createCatalogEntry(
            const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void createCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void deleteCatalogEntry(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void deleteCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        float getFreeSpace() override { return 0.0F; }
        float getFreeUserSpace() override { return 0.0F; }
        std::string getName() override { return "Internal"; }
        float getTotalSpace() override { return 0.0F; }
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        void openCatalog(SDDI::ILogicDeviceClientCB*) override {}
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB*) override {}
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        bool isAvailable() override { return true; }

    private:
        bool& mGone;
    };

    // Records what is attached and detached, holding each device meanwhile.
    class CDevices : public SDDI::IDeviceMGR {
    public:
        void requestDevice(const std::string&, SDDI::IDeviceNotificationCB*) override {}
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider* provider) override
        {
            log.push_back("attach " + provider->getName());
            held.push_back(provider);
        }
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider* provider) override
        {
            log.push_back("detach " + provider->getName());
            held.clear();
        }
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        std::vector<std::string> log;
        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> held;
    };

    // With one internal device of its own.
    class COneDevice : public CPersistenceMGR {
    public:
        explicit COneDevice(bool& gone)
            : mGone(gone)
        {
        }

    protected:
        void createDevices() override
        {
            auto* device = new CDevice(mGone);
            device->addRef();
            appendDevice(device);
        }

    private:
        bool& mGone;
    };

    const std::vector<std::string> kInternalDevices = { "INTERN_SEW_STITCHES", "SewAlphabets", "Buttonhole",
        "Decorative", "Quilt", "Practical", "Personal", "PersonalBinary", "MyCombination", "PatternFamilies", "Utility",
        "VSR", "VSR 3", "INTERN_EBY_DESIGNS", "EmbroideryUserDesigns", "EbyAlphabets", "Motifs", "MyDesign",
        "EmbroideryTestDesigns", "SrcFeedDogBalanceStitches", "SrcDurationRunStitches", "OverlockStitches",
        "OverlockStitchesFlat", "PTButtonhole", "PTFeedDogBalanceStitches" };

    class CSteps : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++fatal; }
        int done = 0;
        int fatal = 0;
    };

    class CPersistenceMGRTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            FSAI::IAbstractFactory::registerInstance(&files);
        }
        void TearDown() override
        {
            oxf::test::settle();
            FSAI::IAbstractFactory::unregisterInstance(&files);
            WorkerFixture::TearDown();
        }
        void initialize(CPersistenceMGR& manager)
        {
            manager.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&steps)));
        }

        platform::testing::TempDataFolder data;
        test::CSpaceFactory files { data.path() };
        CSteps steps;
    };

    TEST_F(CPersistenceMGRTest, BeforeItsCreationStepTheManagerHasNoHandler)
    {
        CPersistenceMGR manager;
        THM::registerThreadOwner(&manager);
        std::vector<std::uint16_t> ids;
        EXPECT_FALSE(manager.getObjIdsOfClass("CFOO", ids));
        EXPECT_EQ(manager.getStorageHandler(), nullptr);
        EXPECT_EQ(traces->assertionCount(), 0u);
        EXPECT_EQ(manager.getName(), "PLA");
        EXPECT_EQ(manager.getDefaultPriority(), 20);
        EXPECT_EQ(manager.getDefaultStackSize(), 9192);
    }

    TEST_F(CPersistenceMGRTest, WithoutADeviceManagerTheBootCompletesAndAttachesNothing)
    {
        auto manager = std::make_unique<CPersistenceMGR>();
        THM::registerThreadOwner(manager.get());
        runOn(worker, [&] { manager->doCreateSubSystem(); });
        EXPECT_NE(CZIPFileHandler::getInstance(), nullptr);
        EXPECT_TRUE(manager->isHandlerStarted());
        ASSERT_NE(manager->getStorageHandler(), nullptr);
        std::vector<std::string> names;
        for (SDDI::ILogicDeviceProvider* device : manager->getDevices())
            names.push_back(device != nullptr ? device->getName() : "-");
        EXPECT_EQ(names, kInternalDevices);
        EXPECT_TRUE(manager->doResolveRelations());
        EXPECT_FALSE(manager->hasDeviceManager());
        initialize(*manager);
        EXPECT_EQ(steps.done, 1);
        EXPECT_EQ(steps.fatal, 0);
        manager.reset();
        EXPECT_EQ(CZIPFileHandler::getInstance(), nullptr);
    }

    TEST_F(CPersistenceMGRTest, PracticalIsReadFromAZipArchiveWhenItsClassNamesOne)
    {
        struct CCase {
            const char* row;
            bool xml;
        };
        const CCase cases[] = {
            { "PRACTICAL\tCClassClass\t30\tPractical.zip\tPractical\t.xml\t-\ttrue\n", true },
            { "PRACTICAL\tCClassClass\t30\tPractical.zip.old\tPractical\t.xml\t-\ttrue\n", true },
            { "PRACTICAL\tCClassClass\t30\tPractical.oba\tPractical\t.xml\t-\ttrue\n", false },
            { "OTHER\tCClassClass\t30\tPractical.zip\tOther\t.xml\t-\ttrue\n", false },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.row);
            std::filesystem::remove(data / "ClassCatalog.oba");
            data.folder().write("classes.tsv",
                std::string("name\tkind\tclass id\tarchive\timport name\timport ext\tdirectory\tcompressed\n") + c.row);
            const std::string command = std::string("cd '") + data.path().string() + "' && " + ZEL_PYTHON + " "
                + ZEL_CLASS_GENERATOR + " classes.tsv Zel_V39.09.14_1.xml";
            ASSERT_EQ(std::system(command.c_str()), 0);
            auto manager = std::make_unique<CPersistenceMGR>();
            THM::registerThreadOwner(manager.get());
            runOn(worker, [&] { manager->doCreateSubSystem(); });
            const std::vector<SDDI::ILogicDeviceProvider*>& devices = manager->getDevices();
            ASSERT_EQ(devices.size(), kInternalDevices.size());
            EXPECT_EQ(devices[5]->getName(), "Practical");
            EXPECT_EQ(dynamic_cast<CXMLFileDevice*>(devices[5]) != nullptr, c.xml);
            EXPECT_EQ(dynamic_cast<CArchiveBasedDevice*>(devices[5]) != nullptr, !c.xml);
            auto* combinations = dynamic_cast<CArchiveBasedDevice*>(devices[8]);
            ASSERT_NE(combinations, nullptr);
            EXPECT_EQ(combinations->getLimitParameterId(), 860);
            EXPECT_EQ(combinations->getMaxEntries(), 80);
            manager.reset();
        }
    }

    TEST_F(CPersistenceMGRTest, DevicesAreAttachedWhileTheSystemRunsAndReleasedAtItsEnd)
    {
        CDevices devices;
        SDDI::IDeviceMGR::setInstance(&devices);
        bool gone = false;
        auto manager = std::make_unique<COneDevice>(gone);
        THM::registerThreadOwner(manager.get());
        runOn(worker, [&] { manager->doCreateSubSystem(); });
        EXPECT_TRUE(manager->doResolveRelations());
        initialize(*manager);
        EXPECT_EQ(devices.log, std::vector<std::string> { "attach Internal" });
        manager->doPrepareTerminate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&steps)));
        EXPECT_EQ(devices.log, (std::vector<std::string> { "attach Internal", "detach Internal" }));
        EXPECT_TRUE(gone) << "the manager's reference was the last";
        EXPECT_TRUE(manager->getDevices().empty());
        manager.reset();
        SDDI::IDeviceMGR::clearInstance(&devices);
    }

} // namespace
} // namespace PLA
