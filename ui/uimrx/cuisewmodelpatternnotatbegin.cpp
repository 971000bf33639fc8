#include "ui/uimrx/cuisewmodelpatternnotatbegin.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uici/uiciparamreads.h"

namespace UIMRX {

namespace R = UICI::ParamReads;

CUISewModelPatternNotAtBegin* CUISewModelPatternNotAtBegin::sInstance = nullptr;

CUISewModelPatternNotAtBegin* CUISewModelPatternNotAtBegin::getInstance()
{
    if (sInstance == nullptr)
        sInstance = new CUISewModelPatternNotAtBegin();
    return sInstance;
}

CUISewModelPatternNotAtBegin::CUISewModelPatternNotAtBegin()
    // The instance goes with the last tree that shows it: one made for a new
    // tree starts from the security as it stands, not as it was at start-up.
    : mSecurityActive(USSI::CMsgUSSSet::getLastActivate())
{
    listenToParameter(PARI::SEW_ELEMENT_POINTER_INDEX, true);
}

CUISewModelPatternNotAtBegin::~CUISewModelPatternNotAtBegin()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void CUISewModelPatternNotAtBegin::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

void CUISewModelPatternNotAtBegin::onMessage(const USSI::CMsgUSSSet& message)
{
    mSecurityActive = message.mActivate;
    notifyListeners();
}

bool CUISewModelPatternNotAtBegin::isVisible()
{
    if (mSecurityActive)
        return false;
    const PARI::CParameterPtr pointer = PARI::getParameter(PARI::SEW_ELEMENT_POINTER_INDEX);
    if (!R::hasValue(pointer))
        return true;
    // Pattern, segment and stitch; a value that is no list of three or
    // more counts as the beginning.
    std::int32_t p = 0;
    std::int32_t s = 0;
    std::int32_t t = 0;
    const PARI::CVariant* value = R::value(pointer);
    if (value != nullptr && value->isIntVector()) {
        const std::vector<std::int32_t>& entries = value->getIntVector();
        if (entries.size() >= 3) {
            p = entries[0] > 0 ? entries[0] : 0;
            s = entries[1] > 0 ? entries[1] : 0;
            t = entries[2] > 0 ? entries[2] : 0;
        }
    }
    const PARI::CParameterPtr mode = PARI::getParameter(PARI::SEW_MODE_IS_COMBINATION);
    if (!R::hasValue(mode))
        return true;
    const PARI::CVariant* combination = R::value(mode);
    const bool isCombination = R::isNumeric(combination) && R::asFloat(combination, 0.0F) != 0.0F;
    return (isCombination && p > 0) || s > 0 || t > 0;
}

} // namespace UIMRX
