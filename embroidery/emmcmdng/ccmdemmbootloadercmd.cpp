#include "embroidery/emmcmdng/ccmdemmbootloadercmd.h"

#include "embroidery/emmcmdng/emmcmdngtrace.h"

#include <array>

namespace EMMCmdNG {

namespace {

    struct SBootloaderCmd {
        std::uint8_t code;
        const char* arguments;
        std::size_t argumentCount;
        std::int32_t responseSize;
    };

    // Go starts at the flash base 0x8000000 and Extended Erase erases all
    // (0xFFFF); each with its XOR check byte.
    constexpr SBootloaderCmd kCommands[] = {
        { 0x00, "", 0, 15 },
        { 0x01, "", 0, 5 },
        { 0x02, "", 0, 5 },
        { 0x11, "", 0, 0 },
        { 0x21, "\x08\x00\x00\x00\x08", 5, 2 },
        { 0x31, "", 0, 1 },
        { 0x44, "\xFF\xFF\x00", 3, 2 },
    };

    struct SGetEntry {
        std::size_t index;
        std::uint8_t expected;
        const char* text;
    };

    // The command codes the answer of Get lists, in order; the erase entry
    // takes either erase code.
    constexpr std::array<SGetEntry, 11> kGetEntries { {
        { 3, 0x00, "\"Get command\" id is different: " },
        { 4, 0x01, "\"Get Version and Read Protect Status\" id is different: " },
        { 5, 0x02, "\"Get ID\" id is different: " },
        { 6, 0x11, "\"Read Memory\" id different: " },
        { 7, 0x21, "\"Go command\" id different: " },
        { 8, 0x31, "\"Write Memory\" id different: " },
        { 9, 0x43, "\"Erase\" id different: " },
        { 10, 0x63, "\"Write Protect\" id different: " },
        { 11, 0x73, "\"Write Unprotect\" id different: " },
        { 12, 0x82, "\"Readout Protect \" id different: " },
        { 13, 0x92, "\"Readout Unprotect \" id different: " },
    } };

    constexpr std::size_t kGetAnswerSize = 15;
    constexpr std::uint8_t kGetCommandCount = 11;
    constexpr std::uint8_t kExtendedErase = 0x44;

    // An answer byte in the trace, as a signed 8-bit number.
    std::string signedText(char byte)
    {
        return std::to_string(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
    }

    std::uint8_t byteAt(const std::string& bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

} // namespace

bool CCmdEMMBootloaderCmd::buildRequest(std::uint8_t code, std::string& bytes, std::int32_t& responseSize)
{
    for (const SBootloaderCmd& command : kCommands) {
        if (command.code != code)
            continue;
        bytes = { static_cast<char>(code), static_cast<char>(code ^ 0xFF) };
        bytes.append(command.arguments, command.argumentCount);
        responseSize = command.responseSize;
        return true;
    }
    return false;
}

void CCmdEMMBootloaderCmd::doExecute()
{
    std::string bytes;
    std::int32_t responseSize = 0;
    if (!buildRequest(static_cast<std::uint8_t>(mCmd & 0xFF), bytes, responseSize)) {
        traceText(TCSI::eTraceError, "Unknown command: " + std::to_string(mCmd));
        notifyFailed();
        return;
    }
    request(bytes, responseSize, mTimeoutMs);
}

void CCmdEMMBootloaderCmd::evaluate(const std::string& answer)
{
    if (answer.empty() || byteAt(answer, 0) != kAck || byteAt(answer, answer.size() - 1) != kAck) {
        finish(false);
        return;
    }
    finish((mCmd & 0xFF) != 0x00 || checkGetAnswer(answer));
}

bool CCmdEMMBootloaderCmd::checkGetAnswer(const std::string& answer)
{
    if (answer.size() != kGetAnswerSize) {
        traceText(TCSI::eTraceError, "Response size not correct: " + std::to_string(answer.size()));
        return false;
    }
    if (byteAt(answer, 1) != kGetCommandCount) {
        traceText(TCSI::eTraceError, "Response size not correct: " + signedText(answer[1]));
        return false;
    }
    traceText(TCSI::eTraceWarning, "Emb Bootloader Version " + signedText(answer[2]));
    for (const SGetEntry& entry : kGetEntries) {
        const std::uint8_t code = byteAt(answer, entry.index);
        if (code == entry.expected || (entry.index == 9 && code == kExtendedErase))
            continue;
        traceText(TCSI::eTraceError, entry.text + signedText(answer[entry.index]));
        return false;
    }
    return true;
}

void CCmdEMMBootloaderCmd::onNoAnswer()
{
    traceText(TCSI::eTraceError, "Command Timeout: " + std::to_string(mCmd));
    finish(false);
}

void CCmdEMMChangeBaudRate::doExecute()
{
    if (mTimeoutMs < 1) {
        notifyFailed();
        return;
    }
    std::string bytes;
    if (mBaudrate == 57600)
        bytes = "N0";
    else if (mBaudrate == 115200)
        bytes = "N1";
    else {
        notifyFailed();
        return;
    }
    request(bytes, 1, mTimeoutMs);
}

void CCmdEMMChangeBaudRate::evaluate(const std::string& answer)
{
    finish(!answer.empty() && byteAt(answer, 0) == kAck);
}

} // namespace EMMCmdNG
