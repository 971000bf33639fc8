#pragma once

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <string>

namespace SERI {

// A map from a key (string, unsigned short or unsigned long) to pointers to
// complex values; each entry is a "Key" simple attribute and a "Value"
// complex attribute in a scope of its own.
template <class Map> class CComplexMap : public ICollectionAttribute {
public:
    using TKey = typename Map::key_type;
    using TValue = std::remove_pointer_t<typename Map::mapped_type>;

    CComplexMap(const char* name, IComplexTypeFactory* factory, Map* map)
        : ICollectionAttribute(name, map != nullptr ? static_cast<std::int32_t>(map->size()) : 0)
        , mFactory(factory)
        , mMap(map)
    {
    }

    void readItems(IInputStreamer& streamer) override
    {
        if (mMap == nullptr)
            return;
        for (auto& entry : *mMap)
            delete entry.second;
        mMap->clear();
        std::int32_t i = 0;
        for (; i < getSize() && canReadItem(streamer); ++i) {
            streamer.beginAttributes();
            TKey key {};
            CSimpleAttribute<TKey> keyAttribute("Key", &key, true);
            streamer.readSimpleAttribute(keyAttribute);
            TValue* value = nullptr;
            CComplexAttribute valueAttribute("Value", &value, mFactory);
            if (streamer.getState() == IStreamer::eGood)
                streamer.readComplexAttribute(valueAttribute);
            if (value != nullptr && streamer.getState() != IStreamer::eGood) {
                delete value; // not kept half read
                value = nullptr;
            }
            streamer.endAttributes();
            // A missing value or one of another class (refused by the
            // attribute) is wrong data, not a fault of the program.
            if (value == nullptr) {
                if (streamer.getState() == IStreamer::eGood)
                    streamer.reportBadFormat(getName());
                continue;
            }
            if (!mMap->emplace(key, value).second)
                delete value; // the first entry of a key stays
        }
        checkItemsRead(streamer, i);
    }

    void writeItems(IOutputStreamer& streamer) override
    {
        if (mMap == nullptr)
            return;
        for (auto& entry : *mMap) {
            ISerContext& sink = streamer.beginAttributes();
            const bool compact = sink.getForm() == 2;
            if (compact)
                streamer.writeRawText("<e>", 3);
            TKey key = entry.first;
            CSimpleAttribute<TKey> keyAttribute("Key", &key, true);
            sink.addSimpleAttribute(keyAttribute);
            if (entry.second != nullptr) {
                CComplexAttribute valueAttribute("Value", static_cast<IComplexType*>(entry.second));
                sink.addComplexAttribute(valueAttribute);
            }
            if (compact)
                streamer.writeRawText("</e>\r\n", 6);
            streamer.endAttributes();
        }
    }

private:
    IComplexTypeFactory* mFactory;
    Map* mMap;
};

} // namespace SERI
