/*
 * Streams a map as a run of key and value pairs, each wrapped in its own temporary attributes
 * between beginAttributes and endAttributes. Reading replaces the map's content and is bounded by
 * the collection size, while writing walks the map in its own order.
 */
#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

namespace SERI {

// A map of float to float; each entry is a "Key" and a "Value" attribute.
template <class Map> class CSimpleMap : public ICollectionAttribute {
public:
    CSimpleMap(const char* name, Map* map)
        : ICollectionAttribute(name, map != nullptr ? static_cast<std::int32_t>(map->size()) : 0)
        , mMap(map)
    {
    }

    void readItems(IInputStreamer& streamer) override
    {
        if (mMap == nullptr)
            return;
        mMap->clear();
        std::int32_t i = 0;
        for (; i < getSize() && canReadItem(streamer); ++i) {
            streamer.beginAttributes();
            typename Map::key_type key {};
            typename Map::mapped_type value {};
            CSimpleAttribute<typename Map::key_type> keyAttribute("Key", &key, true);
            CSimpleAttribute<typename Map::mapped_type> valueAttribute("Value", &value, true);
            streamer.readSimpleAttribute(keyAttribute);
            // The value is read only after a good key, so a failed key does not consume more
            // input.
            if (streamer.getState() == IStreamer::eGood)
                streamer.readSimpleAttribute(valueAttribute);
            // Called before the state is tested, so a failed pair also closes what beginAttributes
            // opened.
            streamer.endAttributes();
            // The state, not the reader: a pair that ends the data is whole.
            if (streamer.getState() != IStreamer::eGood)
                break;
            // emplace keeps the first of two equal keys: reading 1 to 2 and then 1 to 3 leaves 2,
            // yet i counts both entries.
            mMap->emplace(key, value);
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
            // The key inside a map is const, but an attribute needs a pointer to a changeable
            // variable, so both halves are copied for this pass.
            typename Map::key_type key = entry.first;
            typename Map::mapped_type value = entry.second;
            CSimpleAttribute<typename Map::key_type> keyAttribute("Key", &key, true);
            CSimpleAttribute<typename Map::mapped_type> valueAttribute("Value", &value, true);
            // The pair goes through the sink, which may forward to a wrapping streamer instead of
            // this one.
            sink.addSimpleAttribute(keyAttribute);
            sink.addSimpleAttribute(valueAttribute);
            if (compact)
                streamer.writeRawText("</e>\r\n", 6);
            streamer.endAttributes();
        }
    }

private:
    Map* mMap;
};

} // namespace SERI
