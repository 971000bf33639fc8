#include "frame/thm/cconfigurationloader.h"

#include <cstring>
#include <string>

#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadmgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/istreamer.h"

namespace THM {

namespace {

    // The map as a collection: each element a "Key" text and a "Value" entry.
    class CConfigurationCollection : public SERI::ICollectionAttribute {
    public:
        CConfigurationCollection(CConfigurationMap* map, SERI::IComplexTypeFactory* factory)
            : ICollectionAttribute(
                CConfigurationLoader::kCollectionName, map != nullptr ? static_cast<std::int32_t>(map->size()) : 0)
            , mMap(map)
            , mFactory(factory)
        {
        }

        void readItems(SERI::IInputStreamer& streamer) override
        {
            if (mMap == nullptr)
                return;
            mMap->clear();
            for (std::int32_t i = 0; i < getSize() && streamer.isGood(); ++i) {
                streamer.beginAttributes();
                std::string key;
                SERI::CSimpleAttribute<std::string> keyAttribute("Key", &key, true);
                streamer.readSimpleAttribute(keyAttribute);
                CFileConfigurationItem* value = nullptr;
                SERI::CComplexAttribute valueAttribute("Value", &value, mFactory);
                if (streamer.isGood())
                    streamer.readComplexAttribute(valueAttribute);
                streamer.endAttributes();
                if (value == nullptr) {
                    // No entry, or one of another class: the file is malformed.
                    if (streamer.getState() == SERI::IStreamer::eGood)
                        streamer.reportBadFormat(getName());
                    continue;
                }
                std::unique_ptr<CConfigurationItem> owned(value);
                if (const char* beyond = value->findValueBeyondLimit()) {
                    // Reading stops here, as at any malformed entry.
                    streamer.reportBadFormat(beyond);
                    continue;
                }
                value->dropSharingWish();
                mMap->emplace(key, std::move(owned)); // the first entry of a name stays
            }
        }

        void writeItems(SERI::IOutputStreamer& streamer) override
        {
            if (mMap == nullptr)
                return;
            for (auto& [name, item] : *mMap) {
                SERI::ISerContext& sink = streamer.beginAttributes();
                const bool compact = sink.getForm() == 2;
                if (compact)
                    streamer.writeRawText("<e>", 3);
                std::string key = name;
                SERI::CSimpleAttribute<std::string> keyAttribute("Key", &key, true);
                sink.addSimpleAttribute(keyAttribute);
                // Entries made from defaults are no objects of the file's class
                // and are written as they would be read.
                CFileConfigurationItem copy;
                auto* fileItem = dynamic_cast<CFileConfigurationItem*>(item.get());
                if (fileItem == nullptr && item != nullptr) {
                    copy.assignFrom(*item);
                    fileItem = &copy;
                }
                if (fileItem != nullptr) {
                    SERI::CComplexAttribute valueAttribute("Value", static_cast<SERI::IComplexType*>(fileItem));
                    sink.addComplexAttribute(valueAttribute);
                }
                if (compact)
                    streamer.writeRawText("</e>\r\n", 6);
                streamer.endAttributes();
            }
        }

    private:
        CConfigurationMap* mMap;
        SERI::IComplexTypeFactory* mFactory;
    };

} // namespace

CFileConfigurationItem::CFileConfigurationItem()
    : CConfigurationItem(0, false, true, 0, 0)
{
}

const char* CFileConfigurationItem::findValueBeyondLimit() const
{
    if (mStackSize > kMaxStackSize)
        return "StackSize";
    if (mEventQueueSize > kMaxEventQueueSize)
        return "EventQueueSize";
    return nullptr;
}

void CFileConfigurationItem::assignFrom(const CConfigurationItem& item)
{
    mPriority = item.getPriority();
    mShareable = item.isShareable();
    mStackSize = item.getStackSize();
    mEventQueueSize = item.getEventQueueSize();
    mFromFile = item.isFromFile();
}

void CFileConfigurationItem::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> priority("Priority", &mPriority, true);
    SERI::CSimpleAttribute<bool> shareable("Shareable", &mShareable, true);
    SERI::CSimpleAttribute<std::uint32_t> stackSize("StackSize", &mStackSize, true);
    SERI::CSimpleAttribute<std::uint32_t> eventQueueSize("EventQueueSize", &mEventQueueSize, true);
    sink.addSimpleAttribute(priority);
    sink.addSimpleAttribute(shareable);
    sink.addSimpleAttribute(stackSize);
    sink.addSimpleAttribute(eventQueueSize);
}

CConfigurationLoader::CConfigurationLoader(CConfigurationMap* map)
    : mMap(map)
{
    ZEL_ASSERT(map != nullptr);
}

void CConfigurationLoader::describe(SERI::ISerContext& sink)
{
    CConfigurationCollection collection(mMap, this);
    sink.addCollection(collection);
}

SERI::IComplexType* CConfigurationLoader::create(const char* className)
{
    if (className == nullptr || std::strcmp(className, CFileConfigurationItem::kClassName) != 0)
        return nullptr;
    return new CFileConfigurationItem();
}

bool CConfigurationLoader::readConfigurationFile(CConfigurationMap& map)
{
    SERI::CTextFileInput input(CThreadMGR::kConfigurationFileName, kFolder);
    if (input.getState() != SERI::IStreamer::eGood)
        return false;
    CConfigurationLoader loader(&map);
    input.streamObject(loader);
    // How far the reading got does not matter: the file was there.
    return true;
}

} // namespace THM
