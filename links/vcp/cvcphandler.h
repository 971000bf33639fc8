#pragma once

#include "links/vcpi/cmsgvcppackage.h"

#include <string>

namespace VCP {

// Base of the protocol handlers: made for one package, handles it and goes.
class CVCPHandler : public VCPI::CMsgVCPPackage::CMsgVCPPackageSender {
public:
    ~CVCPHandler() override = default;
    virtual void handle(const VCPI::CVCPPackagePtr& package) = 0;

protected:
    void publish(std::string bytes) { send(VCPI::makePackage(std::move(bytes))); }
};

// The connection check (protocol 0): answers a request with the machine's
// identification.
class CVCP_CMP : public CVCPHandler {
public:
    // Seven ASCII capitals, the same in every answer.
    static constexpr const char* kIdentification = "MACHINE";

    void handle(const VCPI::CVCPPackagePtr& package) override;
};

} // namespace VCP
