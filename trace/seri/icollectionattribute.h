#pragma once

#include "trace/seri/iserializable.h"

#include <cstdint>
#include <string>

namespace SERI {

class IStreamer;

// Describes a container member. Writing: the streamer writes the size and
// then calls writeItems. Reading: the streamer reads the size, stores it
// with setSize and calls readItems.
class ICollectionAttribute : public ISerializable {
public:
    ICollectionAttribute(const char* name, std::int32_t size);
    ~ICollectionAttribute() override = default;

    virtual void readItems(IInputStreamer& streamer) = 0;
    virtual const char* getName() const { return m_name.c_str(); }
    virtual void writeItems(IOutputStreamer& streamer) = 0;
    virtual void accept(IStreamer* streamer);

    void readFrom(IInputStreamer& streamer) final { readItems(streamer); }
    const char* getClassName() const final { return getName(); }
    void writeTo(IOutputStreamer& streamer) final { writeItems(streamer); }

    std::int32_t getSize() const { return mSize; }
    void setSize(std::int32_t size) { mSize = size; }

protected:
    // The size comes from the data: items are read while this holds, so a
    // read ends at the first item that fails, whatever size was declared.
    static bool canReadItem(IInputStreamer& streamer);
    // Fewer items than declared, with the stream still good, is a count the
    // data does not hold: a format error.
    void checkItemsRead(IInputStreamer& streamer, std::int32_t itemsRead);

private:
    std::string m_name;
    std::int32_t mSize;
};

} // namespace SERI
