#pragma once

#include "embroidery/emmcmdng/cmodulerequestcmd.h"

#include <cstdint>
#include <string>

namespace EMMCmdNG {

// One command of the module's serial bootloader, with the fixed arguments
// the program uses for it, and the check of the bootloader's answer; the
// answer of Get must list the command set the flash access relies on.
class CCmdEMMBootloaderCmd : public CModuleRequestCmd<CCmdEMMBootloaderCmd> {
public:
    ZEL_COMMAND(CCmdEMMBootloaderCmd)

    static constexpr std::uint8_t kAck = 0x79;

    static auto attributes()
    {
        using C = CCmdEMMBootloaderCmd;
        return std::make_tuple(CMDI::attribute("Cmd", &C::mCmd), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    // The request of a code (its complement and argument bytes follow it)
    // and the answer length; false for a code outside the table.
    static bool buildRequest(std::uint8_t code, std::string& bytes, std::int32_t& responseSize);

    void doExecute() override;
    void evaluate(const std::string& answer);
    void onNoAnswer();

    std::uint32_t mCmd = 0;
    std::int32_t mTimeoutMs = 1;

private:
    // The answer of Get: size, count and the command codes in order.
    bool checkGetAnswer(const std::string& answer);
};

// Asks the module's application to switch the serial line to 57600 or
// 115200 baud; the PC side of the line is not switched here.
class CCmdEMMChangeBaudRate : public CModuleRequestCmd<CCmdEMMChangeBaudRate> {
public:
    ZEL_COMMAND(CCmdEMMChangeBaudRate)

    static constexpr std::uint8_t kAck = 0x06;

    static auto attributes()
    {
        using C = CCmdEMMChangeBaudRate;
        return std::make_tuple(
            CMDI::attribute("Baudrate", &C::mBaudrate), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    void doExecute() override;
    void evaluate(const std::string& answer);

    std::int32_t mBaudrate = 0;
    std::int32_t mTimeoutMs = 1;
};

} // namespace EMMCmdNG
