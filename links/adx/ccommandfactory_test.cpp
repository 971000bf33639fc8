#include "links/adx/ccommandfactory.h"

#include "frame/thm/cthreadmgr.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/ccmdchangeparameter.h"
#include "links/adx/ccmdgetmachinemode.h"
#include "links/adx/storagehelpers.h"
#include "links/testing/adxtestsupport.h"
#include "messaging/testing/cfakeprotocol.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/testing/ctestfileaccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ADX {
namespace {

    using ADXTest::element;
    using ADXTest::elementU32;
    using ADXTest::frame;
    using ADXTest::u32;

    class ADXCommandFactoryTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            protocol = std::make_unique<SPDI::test::CFakeProtocol>();
            THM::registerThreadOwner(protocol.get());
            stream = CADXInputStreamPtr(new CADXInputStream(nullptr));
            factory = std::make_unique<CCommandFactory>(&handler);
            port = protocol->port(CADXInputStream::kPortId);
        }
        void TearDown() override
        {
            factory.reset();
            stream = CADXInputStreamPtr();
            protocol.reset();
            WorkerFixture::TearDown();
        }
        CCmdBasePtr take(const std::string& message)
        {
            port->deliver(message);
            if (!stream->beginFrame())
                return nullptr;
            return factory->createCommand(stream, stream->getFrameLength());
        }

        CADXParamHandler handler;
        std::unique_ptr<SPDI::test::CFakeProtocol> protocol;
        CADXInputStreamPtr stream;
        std::unique_ptr<CCommandFactory> factory;
        SPDI::test::CFakePort* port = nullptr;
    };

    TEST_F(ADXCommandFactoryTest, NamesAreComparedExactlyAndUnknownBlocksAreSkipped)
    {
        CCmdBasePtr mode = take(ADXTest::command("GetMachineMode"));
        ASSERT_NE(mode, nullptr);
        EXPECT_STREQ(mode->getName(), "GetMachineMode");
        EXPECT_EQ(mode->getFrameLength(), 22u);
        EXPECT_TRUE(stream->isAtEnd());

        EXPECT_EQ(take(ADXTest::command("getmachinemode", element("Id", "abcd"))), nullptr);
        EXPECT_TRUE(stream->isAtEnd()) << "the block was skipped";

        CCmdBasePtr change = take(ADXTest::command(
            "ChangeParameter", element("Unknown", "x") + elementU32("Id", 17) + element("Value", "12 ")));
        ASSERT_NE(change, nullptr);
        auto& typed = static_cast<CCmdChangeParameter&>(*change);
        EXPECT_TRUE(typed.isParsed());
        EXPECT_EQ(typed.getParameterId(), 17u);
        EXPECT_EQ(typed.getValue(), "12 ");

        // The next frame starts at its own beginning.
        EXPECT_NE(take(ADXTest::command("Status", element("Result", "true"))), nullptr);
    }

    TEST_F(ADXCommandFactoryTest, EveryTableNameMakesItsCommand)
    {
        const char* const names[] = { "ChangeParameter", "StoreObject", "StoreFile", "StoreFolder", "DeleteFile",
            "DeleteFolder", "Status", "GetDeviceList", "DirectoryRequest", "LoadObject", "LoadFile", "RenameFile",
            "LoadIcon", "FileExist", "GetMachineMode" };
        for (const char* name : names) {
            CCmdBasePtr made = take(ADXTest::command(name));
            ASSERT_NE(made, nullptr) << name;
            EXPECT_STREQ(made->getName(), name);
            EXPECT_TRUE(stream->isAtEnd()) << name;
        }
        // R = 0 reads nothing: the next element stays unread.
        port->deliver(frame(element("GetDeviceList", "") + element("Path", "x")));
        ASSERT_TRUE(stream->beginFrame());
        ASSERT_NE(factory->createCommand(stream, stream->getFrameLength()), nullptr);
        EXPECT_EQ(stream->getPosition(), 4u + 13u + 4u);
    }

    TEST_F(ADXCommandFactoryTest, BrokenFramesNeverReadPastTheMessage)
    {
        const std::string name = u32(15) + "ChangeParameter";
        const std::vector<std::string> messages = {
            frame(name.substr(0, 7)),
            frame(name),
            frame(name + u32(0xFFFFFFFF)),
            frame(name + u32(100) + u32(0xFFFFFFF0) + "Id"),
            frame(name + u32(100) + u32(2) + "Id" + u32(4) + "ab"),
            frame(u32(0xFFFFFFFF) + "x"),
            frame(u32(0)),
        };
        for (const std::string& message : messages) {
            SCOPED_TRACE(message.size());
            CCmdBasePtr command = take(message);
            if (command != nullptr) {
                EXPECT_STREQ(command->getName(), "ChangeParameter");
            }
            EXPECT_LE(stream->getPosition(), message.size() - 8);
        }
    }

    // Records the results a command reports.
    class CResults : public IAdxDoneCallback {
    public:
        void onCommandDone(bool success, std::uint32_t generation) override
        {
            results.push_back(std::to_string(success) + "@" + std::to_string(generation));
        }
        std::vector<std::string> results;
    };

    class CStorageCommand : public CCmdBase {
    public:
        bool execute() override { return true; }
        const char* getName() const override { return "Storage"; }
        std::string getStatus() override { return mStatus; }
    };

    TEST(ADXCommandBaseTest, StorageResultsMapToMessageCodesAndReportOnce)
    {
        struct {
            std::int32_t result;
            std::string status;
            std::string done;
        } cases[] = {
            { 1, CCmdBase::makeStatus(true, 0), "1@3" },
            { 0, CCmdBase::makeStatus(false, 3), "0@3" },
            { 2, CCmdBase::makeStatus(false, 7), "0@3" },
            { 3, CCmdBase::makeStatus(false, 9), "0@3" },
            { -5, CCmdBase::makeStatus(false, 4), "0@3" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.result);
            CResults callback;
            CStorageCommand command;
            command.setDoneCallback(&callback);
            command.setGeneration(3);
            command.onStorageResult(c.result);
            command.onStorageResult(1);
            EXPECT_EQ(command.getStatus(), c.status);
            EXPECT_EQ(callback.results, std::vector<std::string> { c.done });
        }
    }

    // Parameters take their values from pools the OS services back.
    using ADXStorageHelpersTest = MSBITest::WorkerFixture;

    TEST_F(ADXStorageHelpersTest, PathsSplitAndKeepTheirCaseWhereTheToolNeedsIt)
    {
        EXPECT_EQ(normalisePath("PC_CARD\\a//b/"), "PC_CARD/a/b");
        EXPECT_EQ(normalisePath(""), "");
        EXPECT_EQ(normalisePath("////"), "");
        struct {
            std::string path;
            std::string device;
            std::string folder;
            std::string name;
        } splits[] = {
            { "PC_CARD", "PC_CARD", "", "" },
            { "PC_CARD/x.exp", "PC_CARD", "", "x.exp" },
            { "PC_CARD/a/b/c.exp", "PC_CARD", "a/b", "c.exp" },
        };
        for (const auto& c : splits) {
            const CDevicePath parts = splitDevicePath(c.path);
            EXPECT_EQ(parts.device, c.device) << c.path;
            EXPECT_EQ(parts.folder, c.folder) << c.path;
            EXPECT_EQ(parts.name, c.name) << c.path;
        }
        EXPECT_EQ(upperCaseStoragePath("MyDesign/rose.exp"), "MyDesign/ROSE.EXP");
        EXPECT_EQ(upperCaseStoragePath("EbyAlphabets"), "EbyAlphabets");
        EXPECT_EQ(upperCaseStoragePath("Motifs/a"), "Motifs/A");
        EXPECT_EQ(upperCaseStoragePath("MyDesigns/a"), "MYDESIGNS/A");
    }

    TEST_F(ADXStorageHelpersTest, FileKindsFollowPropertiesThenTheName)
    {
        auto node = [](const std::string& name, PARI::PARAM_ID id = -1, PARI::CVariant* value = nullptr) {
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, nullptr));
            if (id >= 0)
                entry->setProperty(PARI::CParameterPtr(new PARI::CParameter(id, value)).get());
            return entry;
        };
        EXPECT_EQ(getFileKind(*node("STAR.EXP")), "design");
        EXPECT_EQ(getFileKind(*node("star.exp")), "design");
        EXPECT_EQ(getFileKind(*node("STAR.PES")), "unknown");
        EXPECT_EQ(getFileKind(*node("EXP")), "unknown");
        EXPECT_EQ(getFileKind(*node("A.EXP", PARI::EBY_IS_FONT_FILE, new PARI::CVariant(true))), "alphabet");
        EXPECT_EQ(getFileKind(*node("A.EXP", PARI::EBY_IS_FONT_FILE, new PARI::CVariant(false))), "design");
        EXPECT_EQ(
            getFileKind(*node("A", PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(std::int32_t { 1 }))), "stiches");
        EXPECT_EQ(getFileKind(*node("A", PARI::SEW_DESIGN_VERSION, new PARI::CVariant(std::int32_t { 1 }))), "stiches");
    }

    TEST_F(ADXStorageHelpersTest, UserDesignsAreFoundInTheDataFolder)
    {
        EXPECT_FALSE(findUserDesign("EmbroideryUserDesigns", "A.EXP")) << "no file access";
        SERI::CTestFileAccess files;
        FSAI::CFileInfo entry;
        entry.name = "a.exp";
        files.folders[SERI::CTestFileAccess::key("")] = { entry };
        EXPECT_TRUE(findUserDesign("EmbroideryUserDesigns", "A.EXP"));
        EXPECT_FALSE(findUserDesign("EmbroideryUserDesigns", "B.EXP"));
        EXPECT_FALSE(findUserDesign("PC_CARD", "A.EXP"));
    }

} // namespace
} // namespace ADX
