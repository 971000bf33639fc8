#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class ITypedWriter;
}

namespace TCSI {
class CTraceArea;
}

namespace MSGI {

class IMessage;
class IMsgReceiver;

// Writes the send and receipt lines of a message on its channel's trace
// area. Made on the stack for each line; nothing is formatted unless the
// area is at Info.
class CMsgTracer {
public:
    // Turns a message into one line of attribute text: the class name, then
    // name=value per attribute, indented by two blanks per level; optional
    // attributes at their default and collections are left out.
    class CMsg2TraceStreamer : public SERI::IOutputStreamer {
    public:
        explicit CMsg2TraceStreamer(BTI::ITypedWriter* writer);
        ~CMsg2TraceStreamer() override;

        void endAttributes() override {}
        SERI::ISerContext& beginAttributes() override { return mSink; }
        std::int32_t getPosition() override;
        bool isGood() override;
        void seek(std::int32_t position) override;
        void flush() override;

        void writeChar(char value) override;
        void writeByteArray(const BTI::CByteArray& value) override;
        void writeBool(bool value) override;
        void writeUChar(unsigned char value) override;
        void writeString(const std::string& value) override;
        void writeDouble(double value) override;
        void writeFloat(float value) override;
        void writeLong(std::int32_t value) override;
        void writeULong(std::uint32_t value) override;
        void writeShort(std::int16_t value) override;
        void writeUShort(std::uint16_t value) override;

        void writeComplexAttribute(SERI::CComplexAttribute& attribute) override;
        void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
        void writeCollection(SERI::ICollectionAttribute& collection) override;
        void writeObject(SERI::IComplexType& object) override;
        void writeRawText(const char* text, std::int32_t length) override;

    private:
        // False (and an assertion) without a writer.
        bool canWrite(int line);
        void writeIndentation();
        void writeRaw(const char* text);

        std::int32_t mDepth = 0;
        SERI::CSContext mSink;
        BTI::ITypedWriter* mWriter;
    };

    explicit CMsgTracer(TCSI::CTraceArea* area)
        : mArea(area)
    {
    }
    virtual ~CMsgTracer() = default;

    // "<seq>     <receiver class>: processed after <µs> microseconds"
    virtual void traceReceive(IMessage& message, IMsgReceiver& receiver);
    // "<seq> >>> <sender class>: <attribute text>"
    virtual void traceSend(IMessage& message);

    // The attribute text of a message.
    static std::string describeMessage(IMessage& message);

private:
    TCSI::CTraceArea* mArea;
};

} // namespace MSGI
