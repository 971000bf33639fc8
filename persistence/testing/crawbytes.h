#pragma once

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/iserializable.h"

#include <string>

namespace SDDI::test {

// An object that reads the file itself, as the data exchange's file load
// does: the bytes the streamer hands out raw.
class CRawBytes : public SERI::ISerializable {
public:
    const char* getClassName() const override { return "CRawBytes"; }
    void readFrom(SERI::IInputStreamer& streamer) override
    {
        char block[64];
        for (std::int32_t got = streamer.readRaw(block, sizeof block); got > 0;
             got = streamer.readRaw(block, sizeof block))
            bytes.append(block, static_cast<std::size_t>(got));
    }
    void writeTo(SERI::IOutputStreamer&) override {}

    std::string bytes;
};

} // namespace SDDI::test
