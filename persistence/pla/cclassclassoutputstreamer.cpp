#include "persistence/pla/cclassclassoutputstreamer.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/iclassclass.h"
#include "trace/seri/ireference.h"

namespace PLA {

namespace {
    constexpr const char* kSource = "cclassclassoutputstreamer";
} // namespace

CClassClassOutputStreamer::CClassClassOutputStreamer(BTI::ITypedWriter* writer, IClassClass* record)
    : CObj2ByteStream(writer, &mReferences)
    , mRecord(record)
    , mEeprom(record != nullptr && record->isEepromArchive())
{
    ZEL_ASSERT_AS(kSource, record != nullptr);
}

void CClassClassOutputStreamer::writeObject(SERI::IComplexType& object)
{
    if (!mEeprom) {
        CObj2ByteStream::writeObject(object);
        return;
    }
    object.writeTo(*this);
    if (!deviceGood())
        setState(eIOError);
}

bool CClassClassOutputStreamer::resolveDeferred()
{
    if (mRecord == nullptr || !mRecord->isCascadeStore())
        return getState() == eGood;
    for (std::size_t i = 0; i < mReferences.size() && getState() == eGood; ++i) {
        SERI::IReference* reference = mReferences[i];
        if (reference == nullptr || reference->getTarget() == nullptr)
            continue;
        IClassClass* target = IClassClass::findClass(reference->getClassName());
        ZEL_ASSERT_AS(kSource, target != nullptr);
        if (target == nullptr)
            return false;
        const bool before = target->isCascadeStore();
        target->setCascadeStore(mRecord->isCascadeStore());
        const bool stored = target->storeObject(*reference->getTarget());
        target->setCascadeStore(before);
        if (!stored)
            return false;
        reference->setTarget(reference->getTarget());
    }
    return getState() == eGood;
}

} // namespace PLA
