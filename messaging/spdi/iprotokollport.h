#pragma once

#include "frame/mmu/cgenericrcptr.h"

#include <cstdint>

namespace BTI {
class ITypedReader;
class ITypedWriter;
} // namespace BTI

namespace SPDI {

class IProtokollCB;

using CTypedReaderPtr = MMU::CGenericRCPtr<BTI::ITypedReader>;
using CTypedWriterPtr = MMU::CGenericRCPtr<BTI::ITypedWriter>;

// An open port of the serial protocol, owned by its user. Destroying it
// closes it on its link.
class IProtokollPort {
public:
    virtual ~IProtokollPort() = default;
    // The oldest complete datagram, removed from the queue; empty when none.
    virtual CTypedReaderPtr getNextReceived() = 0;
    // A new writer bound to this port; what it collects leaves as one
    // datagram when it is flushed or its last reference goes.
    virtual CTypedWriterPtr createWriter() = 0;

    virtual std::uint8_t getPortId() const = 0;
    virtual IProtokollCB* getCallback() const = 0;
};

} // namespace SPDI
