#include "links/vcp/cvcphandler.h"

#include "links/vcp/vcptrace.h"

#include <cstdio>

namespace VCP {

void CVCP_CMP::handle(const VCPI::CVCPPackagePtr& package)
{
    if (package.isNull() || !package->isValid())
        return;
    const std::uint8_t type = package->getPayloadByte(0);
    char hex[8];
    std::snprintf(hex, sizeof(hex), "0x%x", static_cast<unsigned>(type));
    traceText(TCSI::eTraceInfo, std::string("CMP Protocol field: ") + hex);
    if (type < 8) {
        std::string answer { '\xAA', '\x20', '\x00', '\x09', '\x00', '\x00', '\x00' };
        answer.push_back(static_cast<char>(package->getSource()));
        answer.push_back('\x08');
        answer += kIdentification;
        answer.push_back('\x00');
        publish(std::move(answer));
    } else if (type >= 16) {
        traceText(TCSI::eTraceError, "CMP Protocol: unknown type: " + std::to_string(type / 8));
    }
}

} // namespace VCP
