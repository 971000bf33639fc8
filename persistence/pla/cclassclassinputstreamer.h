#pragma once

#include "trace/seri/cbytestream2obj.h"

namespace PLA {

class IClassClass;

// Reads a stored object back: the object header (left out for the
// "Eeprom" archive) must name the object's class, or the stream fails.
// Objects it refers to are loaded through their own class records.
class CClassClassInputStreamer : public SERI::CByteStream2Obj {
public:
    CClassClassInputStreamer(BTI::ITypedReader* reader, IClassClass* record);

    void readObject(SERI::IComplexType& object) override;
    bool resolveDeferred() override;

private:
    SERI::TDeferredList mReferences;
    IClassClass* mRecord;
    bool mEeprom;
};

} // namespace PLA
