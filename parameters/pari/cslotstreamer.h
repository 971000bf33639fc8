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
    std::uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(std::uint16_t id) override { m_objectId = id; }

protected:
    bool isReading() const { return m_reading; }
    // The streamer of the current read or write.
    SERI::IStreamer& getStreamer() const { return *m_streamer; }

private:
    SERI::IStreamer* m_streamer = nullptr;
    bool m_reading = false;
    std::uint16_t m_objectId = 0;
};

} // namespace PARI
