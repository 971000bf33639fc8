#include "usp/usp/uspdefaults.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

namespace USP {

namespace {

    PARI::CVariant* createVariant(EDefaultType type, const CDefaultValue& value)
    {
        switch (type) {
        case eDefaultBool:
            return new PARI::CVariant(value.integer != 0);
        case eDefaultInteger:
            return new PARI::CVariant(value.integer);
        case eDefaultFloat:
            return new PARI::CVariant(value.real);
        case eDefaultText:
            return new PARI::CVariant(value.text != nullptr ? value.text : "");
        }
        return new PARI::CVariant();
    }

} // namespace

PARI::CParameter* createDefaultParameter(const CDefaultPropertyRow& row)
{
    return new PARI::CParameter(row.id, createVariant(row.type, row.defaultValue),
        row.hasMinimum ? createVariant(row.type, row.minimum) : nullptr,
        row.hasMaximum ? createVariant(row.type, row.maximum) : nullptr);
}

} // namespace USP
