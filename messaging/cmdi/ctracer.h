#pragma once

#include "messaging/cmdi/icmd.h"
#include "trace/seri/cscontext.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ioutputstreamer.h"

#include <string>

namespace CMDI {

// Renders a command for trace lines: its class name, then every simple
// attribute as two blanks per nesting level, the name, "=" and the value in
// the string writer's text form; held commands and messages (when shown) as
// the indentation, the name, ": ", their class name and their own
// attributes. Collections are left out.
class ICmd::CTracer {
public:
    class CMsg2TraceStreamer : public SERI::IOutputStreamer {
    public:
        CMsg2TraceStreamer(std::string& text, bool showNested);

        void endAttributes() override {}
        SERI::ISerContext& beginAttributes() override { return mSink; }
        std::int32_t getPosition() override { return 0; }
        bool isGood() override { return true; }
        void flush() override { mWriter.flush(); }

        void writeChar(char value) override { mWriter.writeChar(value); }
        void writeByteArray(const BTI::CByteArray& value) override { mWriter.writeByteArray(value); }
        void writeBool(bool value) override { mWriter.writeBool(value); }
        void writeUChar(unsigned char value) override { mWriter.writeUChar(value); }
        void writeComplexAttribute(SERI::CComplexAttribute& attribute) override;
        void writeString(const std::string& value) override { mWriter.writeString(value); }
        void writeDouble(double value) override { mWriter.writeDouble(value); }
        void writeFloat(float value) override { mWriter.writeFloat(value); }
        void writeLong(std::int32_t value) override { mWriter.writeLong(value); }
        void writeULong(std::uint32_t value) override { mWriter.writeULong(value); }
        void writeShort(std::int16_t value) override { mWriter.writeShort(value); }
        void writeUShort(std::uint16_t value) override { mWriter.writeUShort(value); }
        void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
        void writeCollection(SERI::ICollectionAttribute&) override {}
        void writeObject(SERI::IComplexType& object) override;
        void writeRawText(const char* text, std::int32_t length) override;

    private:
        void indent();
        void raw(const std::string& text);

        std::int32_t mLevel = 0;
        bool mShowNested;
        SERI::CStringBufferWriter mWriter;
        SERI::CSContext mSink;
    };

    // The text of a command; showNested false hides what it holds.
    static std::string render(ICmd& command, bool showNested);
};

} // namespace CMDI
