#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace SERI {
class IStreamer;
}

namespace PARI {

// Base of the streamers that write the counted object a slot holds, or read
// a new one into an empty slot: describe() asks which of the two it does.
class CSlotStreamer : public SERI::IComplexType {
public:
    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

protected:
    bool isReading() const { return mReading; }
    // The streamer of the current read or write.
    SERI::IStreamer& getStreamer() const { return *mStreamer; }

private:
    SERI::IStreamer* mStreamer = nullptr;
    bool mReading = false;
    std::uint16_t mObjectId = 0;
};

} // namespace PARI
