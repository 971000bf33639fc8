#include "persistence/pla/cclassclassinputstreamer.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/iclassclass.h"
#include "persistence/pla/platrace.h"
#include "trace/seri/ireference.h"

namespace PLA {

namespace {
    constexpr const char* kSource = "cclassclassinputstreamer";
} // namespace

CClassClassInputStreamer::CClassClassInputStreamer(BTI::ITypedReader* reader, IClassClass* record)
    : CByteStream2Obj(reader, &mReferences)
    , mRecord(record)
    , mEeprom(record != nullptr && record->isEepromArchive())
{
    ZEL_ASSERT_AS(kSource, record != nullptr);
}

void CClassClassInputStreamer::readObject(SERI::IComplexType& object)
{
    // Unreadable data are a streaming failure of their own (the base
    // traces it), not a fault of the program.
    if (!mEeprom) {
        CByteStream2Obj::readObject(object);
        return;
    }
    if (!deviceGood()) {
        setState(eIOError);
        return;
    }
    object.readFrom(*this);
}

bool CClassClassInputStreamer::resolveDeferred()
{
    for (std::size_t i = 0; i < mReferences.size() && getState() == eGood; ++i) {
        SERI::IReference* reference = mReferences[i];
        if (reference == nullptr)
            continue;
        IClassClass* target = IClassClass::findClass(reference->getClassName());
        ZEL_ASSERT_AS(kSource, target != nullptr);
        if (target == nullptr)
            return false;
        SERI::IComplexType* object = reference->createTarget();
        if (object == nullptr || !target->loadObject(reference->getTargetId(), *object)) {
            delete object;
            traceText(
                TCSI::eTraceError, std::string("Failed to load the referenced object of ") + reference->getClassName());
            return false;
        }
        reference->setTarget(object);
    }
    return getState() == eGood;
}

} // namespace PLA
