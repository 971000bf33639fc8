#include "io/pfe/cembroiderymoduleansoutputpoint.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "io/pfe/pfetrace.h"

namespace PFE {

void CEmbroideryModuleANSOutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    mConnected = useOperand("Connected");
    mFreearmAttached = useOperand("FreearmAttached");
    mHoopType = useOperand("HoopType");
    mEFControl = useOperand("EFControl");
}

std::string CEmbroideryModuleANSOutputPoint::status()
{
    std::uint8_t code = static_cast<std::uint8_t>(mHoopCode | 0x40);
    if (isSet(mFreearmAttached))
        code |= 0x80;
    return std::string(1, static_cast<char>(code));
}

void CEmbroideryModuleANSOutputPoint::onCommand(const std::string& command)
{
    if (!isSet(mConnected)) {
        mActive = false;
        return;
    }
    switch (command[0]) {
    case '(':
        answer(std::string("\0O", 2));
        break;
    case '4':
        answer(kAck);
        mActive = true;
        break;
    case 'A':
        if (mActive)
            answer(status());
        break;
    case 'C':
    case 'F':
        mHoopCode = byteOf(mHoopType != nullptr ? mHoopType->getValue() : 0.0);
        answer(status());
        break;
    case 'D':
        answer(kAck);
        if (UMSI::CMsgUMSDriveState::getLastDriveState() == 0)
            answer(kAck);
        break;
    case 'E':
        if (command.size() > 1)
            sendIdentification(command[1]);
        break;
    case 'H':
        answer('O');
        break;
    case 'P':
        // Any other "P" command is unknown to the module: it stays silent.
        if (command.size() == 1)
            answer(kAck);
        else if (command == "PB20")
            answer("PB20OE");
        else
            traceText(TCSI::eTraceError, "Unknown embroidery command");
        break;
    case 'S':
        answer("SBOS");
        break;
    case 'V':
        answer("V15");
        break;
    case 'X':
    case 'Y':
    case 'Z':
    case 'q':
    case 'x':
    case 'y':
        answer(kAck);
        break;
    default:
        // Any byte can reach the point (a script writes what it likes): the
        // module stays silent, as the real one does.
        traceText(TCSI::eTraceError, "Unknown embroidery command");
        break;
    }
}

void CEmbroideryModuleANSOutputPoint::sendIdentification(char subCode)
{
    std::string text;
    switch (subCode) {
    case 'B':
        break;
    case '1':
        text = "0123498765";
        break;
    case '2':
    case '3':
        text = "08.03.1966";
        break;
    case '6':
    case '7':
        text = "01.00";
        break;
    case '8':
    case '9':
        text = std::string(4, '\0');
        break;
    case 'A':
        text = std::string(1, '\0');
        break;
    default:
        traceText(TCSI::eTraceError, "Unknown embroidery identification");
        break;
    }
    answer(text + "O");
}

} // namespace PFE
