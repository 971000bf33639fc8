#pragma once

// For tests only: the storage handler on a "PLA" thread of its own over a
// class catalogue made from table rows, in a data folder of its own, and a
// callback that writes down every answer of a device.

#include "frame/testing/exmitestsupport.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cchildnodeloader.h"
#include "persistence/pla/cstoragehandler.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "persistence/testing/cdatafoldertest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PLA::test {

// "error", "entry <name>", "folder <name>", "name <text>", "reader",
// "writer", "success", in order; the last folder, entry, reader and writer
// are kept.
class CAnswers : public SDDI::ILogicDeviceClientCB {
public:
    void logicDeviceError() override { log.emplace_back("error"); }
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& node) override
    {
        entry = node;
        log.push_back("entry " + node->getName());
    }
    void logicDeviceReceiveEntryName(const std::string& name) override { log.push_back("name " + name); }
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& node) override
    {
        folder = node;
        log.push_back("folder " + node->getName());
    }
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* stream) override
    {
        reader = stream;
        log.emplace_back("reader");
    }
    void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* stream) override
    {
        writer = stream;
        log.emplace_back("writer");
    }
    void logicDeviceSuccess() override { log.emplace_back("success"); }

    // The log since the last call.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    PCC::CCatalogNodePtr entry;
    PCC::CCatalogNodePtr folder;
    MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader;
    MMU::CRcPtr<SDDI::CDeviceCatalogWriter> writer;
};

// The names of a folder's children, in the factory's order.
inline std::vector<std::string> namesOf(const PCC::CCatalogNodePtr& folder)
{
    std::vector<std::string> names;
    if (!folder)
        return names;
    auto iterator = static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator();
    while (iterator.hasMore())
        names.push_back(iterator.next()->getName());
    return names;
}

// A factory that has no children and makes none: for folders that are only
// written.
class CNullFactory : public PCC::IChildNodeFactory {
public:
    PCC::CCatalogNodePtr createEntry(const std::string&, const PARI::IParameterSet&) override { return {}; }
    PCC::CCatalogNodePtr createEntry(const std::string&) override { return {}; }
    PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
    const TNodeList& getChildren() override { return mNone; }
    void releaseChildren() override {}
    bool removeEntry(const std::string&) override { return false; }
    bool removeFolder(const std::string&) override { return false; }
    bool storeChildren() override { return true; }

private:
    TNodeList mNone;
};

// One child of a stored catalogue: a folder with the object id of its
// children, or an entry with its properties.
struct CStoredNode {
    bool folder;
    std::string name;
    std::uint16_t folderId = 0;
    std::vector<PARI::CParameterPtr> properties = {};
};

inline CStoredNode folderNode(const std::string& name, std::uint16_t id) { return { true, name, id }; }
inline CStoredNode entryNode(const std::string& name, std::vector<PARI::CParameterPtr> properties = {})
{
    return { false, name, 0, std::move(properties) };
}
inline PARI::CParameterPtr intProperty(PARI::PARAM_ID id, std::int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
inline PARI::CParameterPtr boolProperty(PARI::PARAM_ID id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

class CInternalDeviceTest : public oxf::test::Fixture {
protected:
    static constexpr const char* kHeader
        = "name\tkind\tclass id\tarchive\timport name\timport ext\tdirectory\tcompressed\tnext id\n";

    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        trace.connected = true;
        FSAI::IAbstractFactory::registerInstance(&files);
        EXMI::IExmMGR::registerInstance(&exceptions);
        thread = std::make_unique<OMThread>("PLA", 0, OXF::defaultStackSize, 100, true);
        thread->start();
        oxf::test::settle();
    }
    void TearDown() override
    {
        EXPECT_EQ(trace.assertionCount(), expectedAssertions);
        handler.reset();
        oxf::test::settle();
        thread.reset();
        EXMI::IExmMGR::clearInstance(&exceptions);
        FSAI::IAbstractFactory::unregisterInstance(&files);
        oxf::test::Fixture::TearDown();
    }

    // The catalogue's import file from the rows (header included), then the
    // handler on its thread.
    void start(const std::string& rows)
    {
        write("classes.tsv", kHeader + rows);
        const std::string command = std::string("cd '") + data.path().string() + "' && " + ZEL_PYTHON + " "
            + ZEL_CLASS_GENERATOR + " classes.tsv Zel_V39.09.14_1.xml >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        handler = std::make_unique<CStorageHandler>(thread.get());
        ASSERT_TRUE(handler->startBehavior());
        oxf::test::settle();
    }
    void write(const std::string& name, const std::string& text) const { data.folder().write(name, text); }
    // Stores the children as catalogue object id of the class.
    bool storeCatalogue(const std::string& className, std::uint16_t id, const std::vector<CStoredNode>& children)
    {
        PCC::IChildNodeFactory::TNodeList nodes;
        for (const CStoredNode& child : children) {
            PCC::CCatalogNodePtr node;
            if (child.folder) {
                node = new PCC::CCatalogFolder(child.name, nullptr, new CNullFactory);
                node->setObjectId(child.folderId);
            } else {
                node = new PCC::CCatalogEntry(child.name, nullptr);
            }
            for (const PARI::CParameterPtr& property : child.properties)
                node->setProperty(property.get());
            nodes.push_back(node);
        }
        struct CNoCreator : SERI::IComplexTypeFactory {
            SERI::IComplexType* create(const char*) override { return nullptr; }
        } creator;
        CChildNodeLoader loader(&nodes, className, &creator);
        loader.setObjectId(id);
        PLAI::CAccessSynch synch;
        handler->storeObject(loader, &synch);
        synch.waitForCompletion();
        return synch.isSuccess();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(data / name); }
    std::string python(const std::string& code) const { return runPython(data.path(), code); }
    std::size_t traced(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(trace.records.begin(), trace.records.end(),
            [&](const std::string& r) { return r.find(text) != std::string::npos; }));
    }

    platform::testing::TempDataFolder data;
    CSpaceFactory files { data.path() };
    TCSI::CTestTraceController trace;
    EXMI::test::CRecordingExmMGR exceptions;
    std::unique_ptr<OMThread> thread;
    std::unique_ptr<CStorageHandler> handler;
    // The assertions a test provokes on purpose.
    std::size_t expectedAssertions = 0;
};

} // namespace PLA::test
