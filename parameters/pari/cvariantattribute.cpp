/*
 * Swaps a counted variant reference and streams it through a CVariant::CStreamer set on a local
 * pointer; a read that yields no variant leaves the value null.
 */
#include "parameters/pari/cvariantattribute.h"

namespace PARI {

void CVariantAttribute::reset(CVariant* value)
{
    // The new reference is taken first, so resetting to the value already held cannot free it on
    // the way.
    if (value != nullptr)
        value->addRef();
    CVariant* old = mValue;
    mValue = value;
    if (old != nullptr)
        old->release();
}

void CVariantAttribute::readFrom(SERI::IInputStreamer& streamer)
{
    reset();
    CVariant* read = nullptr;
    CVariant::CStreamer slot(&read);
    slot.readFrom(streamer);
    // The streamer made a variant nobody holds yet.
    if (read != nullptr)
        reset(read);
}

void CVariantAttribute::describe(SERI::ISerContext& sink)
{
    CVariant* shown = mValue;
    CVariant* masked = nullptr;
    if (mSecret && mValue != nullptr) {
        // Only this temporary is masked; mValue keeps the real value.
        masked = new CVariant("***");
        masked->addRef();
        shown = masked;
    }
    CVariant::CStreamer slot(&shown);
    slot.describe(sink);
    if (masked != nullptr)
        masked->release();
}

} // namespace PARI
