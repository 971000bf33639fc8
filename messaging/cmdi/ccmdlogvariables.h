#pragma once

#include "frame/bti/itypedwriter.h"
#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <string>

namespace CMDI {

// Appends variables to a line of its session and, with NewLine, writes the
// line to the trace log file FileName. Values are written "%d" when whole
// and "%.2f" otherwise; without apostrophes each value is followed by ", "
// and each other word by a blank.
class CCmdLogVariables : public CTypedCmd<CCmdLogVariables> {
public:
    ZEL_COMMAND(CCmdLogVariables)

    // The session's line under construction. A line not yet written goes
    // with the session.
    class CLogContext : public ICmdContext, public BTI::ITypedWriter {
    public:
        const std::string& getLine() const { return mLine; }
        void clear() { mLine.clear(); }

        // Texts as they are, longs "%d", doubles "%.2f".
        void flush() override {}
        std::uint32_t getPosition() override { return static_cast<std::uint32_t>(mLine.size()); }
        bool isGood() override { return true; }
        ITypedWriter& writeUChar(std::uint8_t value) override;
        ITypedWriter& writeText(const char* text) override;
        ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
        ITypedWriter& writeUShort(std::uint16_t value) override;
        ITypedWriter& writeULong(std::uint32_t value) override;
        ITypedWriter& writeString(const std::string& value) override;
        ITypedWriter& writeShort(std::int16_t value) override;
        ITypedWriter& writeLong(std::int32_t value) override;
        ITypedWriter& writeFloat(float value) override;
        ITypedWriter& writeDouble(double value) override;
        ITypedWriter& writeChar(char value) override;
        void setPosition(std::uint32_t) override {}
        std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
        std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

    private:
        std::string mLine;
    };

    static auto attributes()
    {
        return std::make_tuple(attribute("FileName", &CCmdLogVariables::mFileName),
            attribute("Variables", &CCmdLogVariables::mVariables),
            optionalAttribute("NewLine", &CCmdLogVariables::mNewLine, true));
    }

    void doExecute() override;

    std::string mFileName;
    std::string mVariables;
    bool mNewLine = true;

private:
    // Kept as the other script-output commands have it; the line goes to
    // the file only.
    CMsgCMDOutput::CMsgCMDOutputSender mOutput;
};

} // namespace CMDI
