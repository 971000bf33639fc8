#include "persistence/pla/cxmlfilenodefactory.h"

#include "parameters/pari/creadparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/platrace.h"
#include "persistence/sdd/centrypreview.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace PLA {

namespace {

    constexpr const char* kSource = "cxmlfilenodefactory";
    constexpr const char* kMetaParams = "MetaParams";

    FSAI::IAbstractFactory* files()
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        if (factory == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        return factory;
    }

    // The stored object whose "MetaParams" are read: a view of the member's
    // top-level element that describes nothing else.
    class CMetaParamsHolder : public SERI::IComplexType {
    public:
        CMetaParamsHolder(std::string className, PARI::IParameterSet& properties)
            : mClassName(std::move(className))
            , mProperties(properties)
        {
        }
        const char* getClassName() const override { return mClassName.c_str(); }
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CComplexAttribute attribute(kMetaParams, &mProperties);
            sink.addComplexAttribute(attribute);
        }
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

    private:
        std::string mClassName;
        PARI::IParameterSet& mProperties;
    };

    // The top-level element with "MetaParams" among its children, or none.
    const SERI::CXMLENVElement* holderOf(const SERI::CXMLENVElement& root)
    {
        for (const auto& object : root.getChildren()) {
            for (const auto& member : object->getChildren()) {
                if (member->getName() == kMetaParams)
                    return object.get();
            }
        }
        return nullptr;
    }

    // Every component a plain name: a member never names a file outside
    // the folder.
    bool isPlainMemberName(const std::string& name)
    {
        std::size_t from = 0;
        while (true) {
            const std::size_t to = name.find_first_of("/\\", from);
            if (!SDDI::isPlainName(name.substr(from, to == std::string::npos ? std::string::npos : to - from)))
                return false;
            if (to == std::string::npos)
                return true;
            from = to + 1;
        }
    }

    // Any name ending in a design ending, also one that holds the ending
    // earlier ("a.dst.dst"): such a file is a design, not an XML object.
    bool isDesign(const std::string& name)
    {
        return SERI::CUtilities::endsWithIgnoreCase(name, ".exp") || SERI::CUtilities::endsWithIgnoreCase(name, ".dst");
    }

    void readMetaParams(PCC::CCatalogNode& entry, SERI::IFileContainer& container, const std::string& member)
    {
        SERI::IFileContainer::TReaderPtr reader;
        if (!container.openEntry(reader, member))
            return;
        SERI::CXMLENVParser parser;
        parser.setStopElement(kMetaParams);
        SERI::CXMLENVElement* root = parser.parse(reader);
        const SERI::CXMLENVElement* holder = root != nullptr ? holderOf(*root) : nullptr;
        if (holder == nullptr)
            return;
        PARI::CReadParamSet properties;
        CMetaParamsHolder object(holder->getName(), properties);
        SERI::CXMLENV2ObjStreamer streamer(root);
        streamer.streamObject(object);
        if (!streamer.isGood())
            return;
        for (const auto& [id, parameter] : properties.getMembers())
            entry.setProperty(parameter);
    }

    void readColours(PCC::CCatalogNode& entry, const std::string& infPath)
    {
        FSAI::IAbstractFactory* access = files();
        std::optional<BTI::CByteArray> bytes
            = access != nullptr ? SDD::readWholeFile(infPath, *access, 0) : std::optional<BTI::CByteArray>();
        if (!bytes || bytes->getLength() == 0)
            return;
        auto* value = new BTI::CByteArray;
        const std::uint32_t length = bytes->getLength();
        value->assign(bytes->release(), length);
        const PARI::CParameterPtr colours(
            new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(value)));
        entry.setProperty(colours.get());
    }

} // namespace

CXMLFileNodeFactory::CXMLFileNodeFactory(std::string folderPath, SDDI::CPropertySet* properties)
    : mFolderPath(std::move(folderPath))
    , mProperties(properties)
{
}

CXMLFileNodeFactory::~CXMLFileNodeFactory() { releaseChildren(); }

PCC::CCatalogNodePtr CXMLFileNodeFactory::createEntry(const std::string& name, const PARI::IParameterSet&)
{
    traceText(TCSI::eTraceInfo, "properties are ignored");
    return createEntry(name);
}

PCC::CCatalogNodePtr CXMLFileNodeFactory::createEntry(const std::string& name)
{
    PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
    mPending.push_back(entry);
    return entry;
}

const PCC::IChildNodeFactory::TNodeList& CXMLFileNodeFactory::getChildren()
{
    if (mReload || mContainer.isEmpty())
        list();
    return mChildren;
}

void CXMLFileNodeFactory::list()
{
    const std::size_t cut = mFolderPath.find_last_of("/\\");
    const std::string containerName = (cut == std::string::npos ? mFolderPath : mFolderPath.substr(cut + 1)) + ".zip";
    mContainer = SERI::IFileContainer::CFactory::getInstance().getContainer(containerName);
    if (mContainer.isEmpty())
        return;
    FSAI::CFileEnumeratorPtr members;
    mContainer->createEnumerator(members, std::string());
    TNodeList pending = std::exchange(mPending, {});
    TNodeList children = std::exchange(mChildren, {});
    while (members && members->hasMore()) {
        const FSAI::CFileInfo member = members->getNext();
        if (member.name.empty() || member.name == "." || member.name == "..")
            continue;
        if (!isPlainMemberName(member.name)) {
            traceText(TCSI::eTraceError, "member " + member.name + " of " + containerName + " is skipped");
            continue;
        }
        if ((member.attributes & FSAI::CFileInfo::FOLDER) != 0) {
            auto* factory = new CXMLFileNodeFactory(mFolderPath + "\\" + member.name, mProperties.get());
            pending.emplace_back(new PCC::CCatalogFolder(member.name, mOwner, factory));
            continue;
        }
        if (!isDesign(member.name)) {
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(containerName + "|" + member.name, mOwner));
            readMetaParams(*entry, *mContainer, member.name);
            pending.push_back(entry);
            continue;
        }
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(member.name, mOwner));
        readColours(*entry, mFolderPath + "\\" + member.name.substr(0, member.name.size() - 3) + "inf");
        pending.push_back(entry);
    }
    for (PCC::CCatalogNodePtr& node : pending) {
        if (!mProperties || mProperties->getSize() == 0 || !node->isEntry() || node->matchesProperties(*mProperties))
            mChildren.push_back(std::move(node));
    }
    mReload = false;
}

void CXMLFileNodeFactory::releaseChildren()
{
    TNodeList children = std::exchange(mChildren, {});
    TNodeList pending = std::exchange(mPending, {});
    // Released children are listed again from the archive when next asked
    // for, not answered as an empty folder.
    mReload = true;
}

bool CXMLFileNodeFactory::removeEntry(const std::string& name)
{
    FSAI::IAbstractFactory* access = files();
    const bool removed = access != nullptr && SDDI::isPlainName(name) && access->deleteFile(mFolderPath + "\\" + name);
    // A failed removal keeps the flag: the next listing may still change.
    if (removed)
        mReload = true;
    return removed;
}

} // namespace PLA
