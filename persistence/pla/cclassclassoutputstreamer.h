#pragma once

#include "trace/seri/cobj2bytestream.h"

namespace PLA {

class IClassClass;

// Writes a stored object: the object header (class name, object id,
// version; left out for the "Eeprom" archive), then its attributes. Objects
// it refers to are stored by their own class records when the storing
// record cascades.
class CClassClassOutputStreamer : public SERI::CObj2ByteStream {
public:
    CClassClassOutputStreamer(BTI::ITypedWriter* writer, IClassClass* record);

    void writeObject(SERI::IComplexType& object) override;
    bool resolveDeferred() override;

private:
    SERI::TDeferredList mReferences;
    IClassClass* mRecord;
    bool mEeprom;
};

} // namespace PLA
