/*
 * Keeps a flag for whether the bobbin winder is on and tells the model's listeners about it.
 * doInitialize subscribes to one parameter on two channels, and both handlers end in the same flag
 * and the same notification. They drop messages while mListening is false; switching it on reads
 * nothing back, so the flag stays as it was until the next message.
 */
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"

#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"

namespace UICUtil {

CUIModelBobbinWinderSpeed::CUIModelBobbinWinderSpeed(OMThread* thread)
    : CUIReactiveValueModel(thread)
{
}

CUIModelBobbinWinderSpeed::~CUIModelBobbinWinderSpeed() = default;

// The sub mode counts in run mode 2 alone: (2, 66) gives false and (2, 5) true, while (0, 66) is
// true and (4, 0) false.
bool CUIModelBobbinWinderSpeed::listensIn(std::int32_t runMode, std::int32_t subMode)
{
    constexpr std::int32_t kService = 2;
    constexpr std::int32_t kSensorBobbinWinderFillLevel = 66;
    constexpr std::int32_t kTestBobbinWinderMotor = 99;
    switch (runMode) {
    case 0:
    case 1:
    case 3:
    case 6:
        return true;
    case kService:
        // The bobbin-winder tests drive the winder themselves.
        return subMode != kSensorBobbinWinderFillLevel && subMode != kTestBobbinWinderMotor;
    default:
        return false;
    }
}

bool CUIModelBobbinWinderSpeed::create()
{
    // Reference and adapters are taken before the steps that can fail, so both are in place even
    // when the result is false.
    addRef();
    mParameters = std::make_unique<UICI::CUIParameters>();
    return CUIReactiveValueModel::create() && getContainer().create();
}

void CUIModelBobbinWinderSpeed::terminate() { releaseAsPart(); }

void CUIModelBobbinWinderSpeed::destroyUnreferenced()
{
    // Has to come before the base call, after which the members may be gone.
    if (getRefCount() == 0)
        mParameters.reset();
    CUIReactiveValueModel::destroyUnreferenced();
}

void CUIModelBobbinWinderSpeed::doInitialize(UICI::CUIConfirmationTokenPtr)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kActivated, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(kActivated, true);
}

void CUIModelBobbinWinderSpeed::doDeinitialize(UICI::CUIConfirmationTokenPtr) {}

void CUIModelBobbinWinderSpeed::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (!mListening)
        return;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull()) {
        TCSI::assertFailed("cparameter", 616);
        return;
    }
    // Anyone may publish it with a value of any type: one that is no flag
    // leaves the model as it is.
    const PARI::CVariant* value = PARI::definedValue(parameter);
    // readBool writes straight into mActivated, so the id is compared first to keep another
    // parameter's value out.
    if (parameter->getId() != kActivated || value == nullptr || !value->readBool(mActivated))
        return;
    notifyListeners();
}

void CUIModelBobbinWinderSpeed::onMessage(const PARI::CMsgPARChangeParameter&)
{
    if (!mListening)
        return;
    // The request itself may be refused: the published value counts.
    const PARI::CParameterPtr valueParameter = PARI::getParameter(kActivated);
    const PARI::CVariant* value = PARI::definedValue(valueParameter);
    if (value == nullptr || !value->readBool(mActivated))
        return;
    // Sent even if the flag is unchanged: after a refused switch-off, listeners read 1 again.
    notifyListeners();
}

} // namespace UICUtil
