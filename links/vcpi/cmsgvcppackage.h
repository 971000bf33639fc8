#pragma once

#include "links/vcpi/cvcppackage.h"
#include "messaging/msgi/ctypedmessage.h"

namespace VCPI {

// Carries one package between the link and the interpreter with its
// handlers. It has no attributes: it never leaves the process.
class CMsgVCPPackage : public MSGI::CTypedMessage<CMsgVCPPackage> {
public:
    ZEL_MESSAGE(CMsgVCPPackage)
    static constexpr std::uint16_t kPoolSize = 16;

    CMsgVCPPackage() = default;
    // Takes a reference of its own.
    explicit CMsgVCPPackage(CVCPPackage* package)
        : mPackage(package)
    {
    }
    explicit CMsgVCPPackage(const CVCPPackagePtr& package)
        : mPackage(package)
    {
    }

    // A further reference; empty for a message read from nowhere.
    CVCPPackagePtr getPackage() const { return mPackage; }

    // "<seq> >>> <sender>: " and every byte as "%02X ", then "invalid
    // package" for a package that is not valid.
    void traceSend(TCSI::CTraceArea& area) override;

private:
    CVCPPackagePtr mPackage;
};

// The send line's text after the sender: the bytes and the validity.
std::string describePackage(const CVCPPackage* package);

} // namespace VCPI
