#pragma once

// For tests only: a persistence manager that holds hoop definitions as XML
// text by class and key, and the XML of a square hoop of a few fields.

#include "embroidery/hgd/choop.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace HGD::test {

class CHoopStore : public PLAI::test::CFakePersistence {
public:
    bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds) override
    {
        for (const auto& [key, text] : mObjects)
            if (key.first == className)
                objectIds.push_back(key.second);
        return true;
    }
    bool loadObject(SERI::IComplexType& object) override
    {
        loads.emplace_back(std::string(object.getClassName()) + ":" + std::to_string(object.getObjectId()));
        const auto found = mObjects.find({ object.getClassName(), object.getObjectId() });
        if (found == mObjects.end())
            return false;
        SERI::CStringBufferReader reader(found->second.c_str(), static_cast<std::int32_t>(found->second.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState() == SERI::IStreamer::eGood;
    }
    // Keeps the object's XML under its class and key.
    void put(SERI::IComplexType& object)
    {
        std::string text;
        SERI::CStringBufferWriter writer(text);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(object);
        writer.flush();
        mObjects[{ object.getClassName(), object.getObjectId() }] = text;
    }

    std::map<std::pair<std::string, std::uint16_t>, std::string> mObjects;
};

// The outline of a rectangle from (x0, y0) to (x1, y1), lines in the order
// bottom, right, top, left.
inline void setRectangle(CHoop& hoop, std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1)
{
    const CPoint corners[] = { CPoint(x0, y0), CPoint(x1, y0), CPoint(x1, y1), CPoint(x0, y1) };
    for (int i = 0; i < 4; ++i)
        hoop.getOutline().addLine(new CLine(corners[i], corners[(i + 1) % 4]));
    hoop.buildOutlineEdges();
}

} // namespace HGD::test
