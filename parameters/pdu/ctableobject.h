#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <vector>

namespace PDU {

// Base of the calibration tables and their rows: a new one has object id 1.
class CTableObject : public SERI::IComplexType {
public:
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    std::uint16_t mObjectId = 1;
};

// Deletes the owned items of a collection and empties it.
template <class T> void deleteAll(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

} // namespace PDU
