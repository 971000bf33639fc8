/*
 * Turns a list of variable names and texts into one line of a log file. The text is collected in a
 * context kept by the session, so several commands can add to the same line until one with
 * mNewLine set writes it out and empties it. The context is a typed writer whose methods append
 * readable text instead of binary data.
 */
#include "messaging/cmdi/ccmdlogvariables.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ccmdtrace.h"
#include "messaging/cmdi/ccmdtracevariables.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace CMDI {

namespace {

    // Formats in two passes: the first only measures, the second writes. For "%.2f" and 3.14159
    // the length is 4, the buffer gets 5 for the terminating zero, and the final resize drops it
    // again to leave "3.14". The pattern must fit the type of the value.
    template <class T> std::string format(const char* pattern, T value)
    {
        const int n = std::snprintf(nullptr, 0, pattern, value);
        if (n <= 0)
            return {};
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), pattern, value);
        text.resize(static_cast<std::size_t>(n));
        return text;
    }

} // namespace

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeUChar(std::uint8_t value)
{
    // Written as a number: 65 gives "65", whereas writeChar adds the character itself.
    mLine += format("%u", static_cast<unsigned>(value));
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeText(const char* text)
{
    if (text != nullptr)
        mLine += text;
    return *this;
}

// Byte arrays have no text form here and add nothing to the line.
BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeByteArray(const BTI::CByteArray&) { return *this; }

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeUShort(std::uint16_t value)
{
    mLine += format("%u", static_cast<unsigned>(value));
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeULong(std::uint32_t value)
{
    mLine += format("%u", static_cast<unsigned>(value));
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeString(const std::string& value)
{
    mLine += value;
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeShort(std::int16_t value)
{
    mLine += format("%d", static_cast<int>(value));
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeLong(std::int32_t value)
{
    mLine += format("%d", static_cast<int>(value));
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeFloat(float value)
{
    return writeDouble(static_cast<double>(value));
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeDouble(double value)
{
    // Two decimals are fixed, so 2.5 becomes "2.50" and 0.001 becomes "0.00".
    mLine += format("%.2f", value);
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::writeChar(char value)
{
    mLine += value;
    return *this;
}

std::uint32_t CCmdLogVariables::CLogContext::writeBlock(const void* data, std::uint32_t count)
{
    if (data == nullptr)
        return 0;
    // Copies exactly count bytes without looking for a terminating zero, so the data needs none.
    mLine.append(static_cast<const char*>(data), count);
    return count;
}

std::uint32_t CCmdLogVariables::CLogContext::writeBytes(const void* data, std::uint32_t count)
{
    return writeBlock(data, count);
}

void CCmdLogVariables::doExecute()
{
    CCmdSession* session = getSession();
    if (session == nullptr) {
        notifyFailed();
        return;
    }
    CCmdSession::CVariableContext* variables = session->getVariableContext(false);
    auto* line = session->findContext<CLogContext>();
    if (line == nullptr) {
        line = new CLogContext();
        // Added to the session so that the next command finds it and continues the same line.
        session->addContext(line);
    }
    bool quoted = false;
    const std::vector<std::string> pieces = CCmdTraceVariables::split(mVariables, quoted);
    // Checked before anything is appended, so a failing command leaves the text collected so far
    // unchanged.
    if (variables == nullptr || !TCSI::isLogToFileActive()) {
        trace("error context", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    for (const std::string& piece : pieces) {
        double value = 0.0;
        // A piece that names a variable is replaced by its value; any other piece is written as it
        // stands. Unquoted, a variable with value 5 followed by the unknown piece "ms" gives "5,
        // ms ", with the last separator kept.
        if (CCmdTraceVariables::lookUp(*variables, piece, value)) {
            // Whole values are written without decimals: 5.0 gives "5", while 5.5 gives "5.50".
            if (CCmdTrace::isWholeNumber(value))
                line->writeLong(static_cast<std::int32_t>(value));
            else
                line->writeDouble(value);
            if (!quoted)
                line->writeText(", ");
        } else {
            line->writeString(piece);
            if (!quoted)
                line->writeText(" ");
        }
    }
    // Without mNewLine the command still succeeds, and its text waits in the session for a later
    // command. The file name of the command that ends the line decides where all of it goes.
    if (mNewLine) {
        TCSI::TTraceLine file = TCSI::openLogFileLine(mFileName.c_str());
        file->writeString(line->getLine());
        line->clear();
    }
    notifySuccessful();
}

} // namespace CMDI
