#include "io/pfe/cembroiderymodulengoutputpoint.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/bti/cscopedlock.h"
#include "io/pfe/pfetrace.h"
#include "io/pfei/pfeembroiderymoduleserials.h"
#include "trace/tcsi/tcsiassert.h"

namespace PFE {

namespace {

    constexpr const char* kDigits = "0123456789abcd";

    std::uint8_t checkOf(const std::string& bytes)
    {
        std::uint8_t check = 0;
        for (const char c : bytes)
            check ^= static_cast<std::uint8_t>(c);
        return check;
    }

    std::string withCheck(const std::string& bytes) { return bytes + static_cast<char>(checkOf(bytes)); }

    std::uint8_t at(const std::string& command, std::size_t index) { return static_cast<std::uint8_t>(command[index]); }

} // namespace

void CEmbroideryModuleNGOutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    mConnected = useOperand("Connected");
    mHoopType = useOperand("HoopType");
    mModuleType = useOptionalOperand("ModuleType");
    mEFControl = useOperand("EFControl");
    mShaftTurning = useOptionalOperand("ShaftTurning");
    mExchangeX = useOperand("ModuleExchangePosX");
    mExchangeY = useOperand("ModuleExchangePosY");
}

std::string CEmbroideryModuleNGOutputPoint::getSerialText(std::int32_t type)
{
    if (type == 1)
        return PFEI::kEmbroideryModuleSerialType1;
    if (type == 2)
        return PFEI::kEmbroideryModuleSerialType2;
    return PFEI::kEmbroideryModuleSerialOther;
}

std::int32_t CEmbroideryModuleNGOutputPoint::moduleType()
{
    return mModuleType != nullptr ? truncateToLong(mModuleType->getValue()) : 0;
}

bool CEmbroideryModuleNGOutputPoint::isModuleAbsent() { return moduleType() == 0; }

std::uint8_t CEmbroideryModuleNGOutputPoint::hoopType()
{
    return byteOf(mHoopType != nullptr ? mHoopType->getValue() : 0.0);
}

bool CEmbroideryModuleNGOutputPoint::isShaftTurning() const
{
    // The drive's move counts from its start, before the shaft has gathered
    // speed.
    return UMSI::CMsgUMSDriveState::getLastDriveState() != 0
        || (mShaftTurning != nullptr && mShaftTurning->getValue() != 0.0);
}

double CEmbroideryModuleNGOutputPoint::calculate()
{
    const double efControl = mEFControl != nullptr ? mEFControl->getValue() : 0.0;
    const bool fell = mLastEFControl != 0.0 && efControl == 0.0;
    mLastEFControl = efControl;
    if (efControl == 0.0 && (fell || !isShaftTurning()) && !mHeldAnswer.empty()) {
        // Delivered once: a later recalculation finds nothing held.
        std::string held;
        held.swap(mHeldAnswer);
        callAfterUpdate([this, held] { answer(held); });
    }
    return efControl;
}

void CEmbroideryModuleNGOutputPoint::refuse(const char* trace)
{
    traceText(TCSI::eTraceError, trace);
    answer(kNak);
}

void CEmbroideryModuleNGOutputPoint::storeExchangePosition()
{
    BTI::CScopedLock guard(networkLock());
    mStoredX = static_cast<std::uint32_t>(truncateToLong(mExchangeX != nullptr ? mExchangeX->getValue() : 0.0));
    mStoredY = static_cast<std::uint32_t>(truncateToLong(mExchangeY != nullptr ? mExchangeY->getValue() : 0.0));
}

void CEmbroideryModuleNGOutputPoint::holdMoveAnswer(const std::string& command, char letter)
{
    std::string held(1, letter);
    held += command.substr(1, 4);
    held += std::string(letter == 'm' ? 3 : 2, '\0');
    held = withCheck(held);
    bool now = false;
    {
        BTI::CScopedLock guard(networkLock());
        mStoredX = at(command, 1) * 256u + at(command, 2);
        mStoredY = at(command, 3) * 256u + at(command, 4);
        // While the shaft turns the module moves once per stitch, when the
        // needle has left the fabric.
        now = (mEFControl == nullptr || mEFControl->getValue() == 0.0) && !isShaftTurning();
        mHeldAnswer = now ? std::string() : held;
    }
    if (now)
        answer(held);
}

void CEmbroideryModuleNGOutputPoint::sendWordAnswer(char letter, std::uint32_t value)
{
    const auto high = static_cast<char>((value >> 8) & 0xFF);
    const auto low = static_cast<char>(value & 0xFF);
    std::string bytes { letter, high, low };
    // The check covers the letter and the high byte only.
    bytes += static_cast<char>(letter ^ high);
    answer(bytes);
}

void CEmbroideryModuleNGOutputPoint::sendInfoAnswer(const std::string& command)
{
    const auto subCode = static_cast<std::int8_t>(command[1]);
    std::string head { static_cast<char>(kAck), 'l', static_cast<char>(subCode) };
    std::string payload;
    switch (subCode) {
    case 1:
        payload = getSerialText(moduleType());
        break;
    case 2:
    case 8:
        payload = std::string(kDigits, 8);
        break;
    case 3:
        payload = "1966.03.08";
        break;
    case 4:
        payload = kDigits;
        break;
    case 5:
        payload = std::string(kDigits, 2) + "." + std::string(kDigits + 2, 2);
        break;
    case 6:
    case 7:
    case 9:
    case 10:
        payload = std::string(4, '\0');
        break;
    default:
        // A sub-code any script can send: the head alone answers it.
        traceText(TCSI::eTraceError, "Unknown embroidery info request");
        answer(head);
        return;
    }
    answer(head + payload + static_cast<char>(checkOf(payload)));
}

std::uint8_t CEmbroideryModuleNGOutputPoint::getFlashByte(std::uint32_t address) const
{
    const std::uint32_t offset = address - kFlashStart;
    return address >= kFlashStart && offset < mFlash.size() ? mFlash[offset] : 0xFF;
}

bool CEmbroideryModuleNGOutputPoint::isCommandPair(const std::string& command)
{
    return command.size() >= 2 && (at(command, 0) ^ at(command, 1)) == 0xFF;
}

bool CEmbroideryModuleNGOutputPoint::readAddress(const std::string& command, std::uint32_t& address)
{
    if (command.size() != 5 || (at(command, 0) ^ at(command, 1) ^ at(command, 2) ^ at(command, 3)) != at(command, 4))
        return false;
    address = (static_cast<std::uint32_t>(at(command, 0)) << 24) | (static_cast<std::uint32_t>(at(command, 1)) << 16)
        | (static_cast<std::uint32_t>(at(command, 2)) << 8) | at(command, 3);
    return address >= kFlashStart && address - kFlashStart < kFlashSize;
}

void CEmbroideryModuleNGOutputPoint::onBootloaderCommand(const std::string& command)
{
    if (mBootStep != EBootStep::eCommand) {
        onBootloaderStep(command);
        return;
    }
    if (command.size() == 1 && at(command, 0) == 0x7F) {
        answer(kBootAck);
        return;
    }
    if (!isCommandPair(command)) {
        answer(kBootNack);
        return;
    }
    const std::string ack(1, static_cast<char>(kBootAck));
    switch (at(command, 0)) {
    case 0x00:
        answer(ack
            + std::string { 11, 0x31, 0x00, 0x01, 0x02, 0x11, 0x21, 0x31, 0x44, 0x63, 0x73, static_cast<char>(0x82),
                static_cast<char>(0x92) }
            + ack);
        break;
    case 0x01:
        answer(ack + std::string { 0x31, 0x00, 0x00 } + ack);
        break;
    case 0x02:
        answer(ack + std::string { 0x01, 0x04, 0x10 } + ack);
        break;
    case 0x11:
        mBootStep = EBootStep::eReadAddress;
        answer(kBootAck);
        break;
    case 0x31:
        mBootStep = EBootStep::eWriteAddress;
        answer(kBootAck);
        break;
    case 0x44:
        // Only the global erase, sent in one block with its check byte.
        if (command.size() == 5 && at(command, 2) == 0xFF && at(command, 3) == 0xFF && at(command, 4) == 0x00) {
            mFlash.clear();
            answer(ack + ack);
        } else {
            answer(kBootNack);
        }
        break;
    case 0x21: {
        std::uint32_t address = 0;
        if (readAddress(command.substr(2), address)) {
            mBootStep = EBootStep::eApplication;
            answer(ack + ack);
        } else {
            answer(kBootNack);
        }
        break;
    }
    default:
        answer(kBootNack);
        break;
    }
}

void CEmbroideryModuleNGOutputPoint::onBootloaderStep(const std::string& command)
{
    const EBootStep step = mBootStep;
    mBootStep = EBootStep::eCommand;
    if (step == EBootStep::eWriteAddress || step == EBootStep::eReadAddress) {
        if (!readAddress(command, mBootAddress)) {
            answer(kBootNack);
            return;
        }
        mBootStep = step == EBootStep::eWriteAddress ? EBootStep::eWriteData : EBootStep::eReadCount;
        answer(kBootAck);
        return;
    }
    const std::uint32_t offset = mBootAddress - kFlashStart;
    if (step == EBootStep::eWriteData) {
        const std::size_t count = at(command, 0) + 1u;
        std::uint8_t check = 0;
        for (std::size_t i = 0; i + 1 < command.size(); ++i)
            check ^= at(command, i);
        if (command.size() != count + 2 || check != at(command, command.size() - 1) || offset + count > kFlashSize) {
            answer(kBootNack);
            return;
        }
        if (mFlash.size() < offset + count)
            mFlash.resize(offset + count, 0xFF);
        for (std::size_t i = 0; i < count; ++i)
            mFlash[offset + i] = at(command, 1 + i);
        answer(kBootAck);
        return;
    }
    // The count of a read, and its complement.
    const std::size_t count = at(command, 0) + 1u;
    if (!isCommandPair(command) || command.size() != 2 || offset + count > kFlashSize) {
        answer(kBootNack);
        return;
    }
    std::string data(1, static_cast<char>(kBootAck));
    for (std::size_t i = 0; i < count; ++i)
        data += static_cast<char>(getFlashByte(mBootAddress + static_cast<std::uint32_t>(i)));
    answer(data);
}

void CEmbroideryModuleNGOutputPoint::onCommand(const std::string& command)
{
    if (!isSet(mConnected)) {
        // Unplugged, the module starts its application again.
        mBootStep = EBootStep::eApplication;
        return;
    }
    if (isInBootloader()) {
        onBootloaderCommand(command);
        return;
    }
    if (command.size() == 1 && at(command, 0) == 0x7F) {
        mBootStep = EBootStep::eCommand;
        answer(kBootAck);
        return;
    }
    const char c = command[0];
    if (c < 'A' || c > 'Z' || c == 'B' || c == 'Q' || c == 'R' || c == 'T') {
        refuse("Unknown embroidery command");
        return;
    }
    const bool move = c == 'A' || c == 'D' || c == 'M';
    if ((move && command.size() < 5) || (c == 'L' && command.size() < 2)) {
        refuse("Short embroidery command");
        return;
    }
    switch (c) {
    case 'A':
        if (isModuleAbsent())
            return;
        answer(kAck);
        holdMoveAnswer(command, 'a');
        break;
    case 'C':
    case 'H':
        storeExchangePosition();
        answer(kAck);
        answer(std::string(1, c == 'C' ? 'c' : 'h') + std::string(2, '\0'));
        break;
    case 'D':
        answer(kAck);
        holdMoveAnswer(command, 'd');
        break;
    case 'E':
        break;
    case 'F':
        answer(std::string(1, 'f') + static_cast<char>(hoopType()));
        break;
    case 'G':
        answer(std::string(1, 'g') + std::string(5, '\0'));
        break;
    case 'I':
        answer(withCheck("iFF0001"));
        break;
    case 'J':
        answer(std::string(1, 'j') + std::string(2, '\0'));
        break;
    case 'K':
        if (isModuleAbsent()) {
            answer(kNak);
        } else {
            const std::uint8_t hoop = hoopType();
            answer(std::string { 'k', static_cast<char>(hoop & 0x0F), static_cast<char>((hoop >> 4) & 0x0F) });
        }
        break;
    case 'L':
        sendInfoAnswer(command);
        break;
    case 'M':
        answer(kAck);
        holdMoveAnswer(command, 'm');
        break;
    case 'N':
    case 'X':
    case 'Y':
    case 'Z':
        answer(kAck);
        break;
    case 'O':
        if (isModuleAbsent())
            answer(kNak);
        else
            answer(withCheck("oFF0003"));
        break;
    case 'P':
        answer(kAck);
        answer(std::string(1, 'p') + std::string(2, '\0'));
        break;
    case 'S': {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        {
            BTI::CScopedLock guard(networkLock());
            x = mStoredX;
            y = mStoredY;
        }
        const std::uint32_t limit = moduleType() == 1 ? 2250u : 1700u;
        const char state = (y >= 1 && y <= 1800) ? '_' : (x >= limit ? 'O' : 'G');
        answer(std::string { 's', static_cast<char>(kAck), state });
        break;
    }
    case 'U':
        if (command.size() == 3 && command[1] == '1' && (command[2] == 'X' || command[2] == 'Y')) {
            answer(kAck);
            answer(std::string(1, 'u') + std::string(2, '\0'));
        } else if (command.size() == 3 && command[1] == '5'
            && (command[2] == 'X' || command[2] == 'Y' || command[2] == 's')) {
            answer(kAck);
        } else {
            refuse("Invalid embroidery Service Test");
        }
        break;
    case 'V':
    case 'W': {
        std::uint32_t value = 0;
        {
            BTI::CScopedLock guard(networkLock());
            value = c == 'V' ? mStoredX : mStoredY;
        }
        sendWordAnswer(c == 'V' ? 'v' : 'w', value);
        break;
    }
    default:
        break;
    }
}

} // namespace PFE
