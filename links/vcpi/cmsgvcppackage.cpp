#include "links/vcpi/cmsgvcppackage.h"

#include "messaging/msgi/imsgsender.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdio>

namespace VCPI {

std::string describePackage(const CVCPPackage* package)
{
    std::string text;
    if (package == nullptr)
        return "invalid package";
    text.reserve(package->getBytes().size() * 3 + 16);
    for (char byte : package->getBytes()) {
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%02X ", static_cast<unsigned>(static_cast<std::uint8_t>(byte)));
        text += hex;
    }
    if (!package->isValid())
        text += "invalid package";
    return text;
}

void CMsgVCPPackage::traceSend(TCSI::CTraceArea& area)
{
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    MSGI::IMsgSender* sender = getSender();
    const std::string head = std::to_string(getSequenceNumber()) + " >>> "
        + (sender != nullptr ? sender->getName() : std::string("???")) + ": ";
    auto line = area.openLine(TCSI::eTraceInfo, TCSI::eKindOut);
    line->writeString(head + describePackage(mPackage.get()));
}

} // namespace VCPI
