/*
 * Gives stitch generators their default behaviour: queries answer 0 or false, hooks do nothing,
 * and notifications are passed on to the callback if one is set. The callback is held as a plain
 * pointer and not owned, so it must stay alive while it is registered.
 */
#include "usp/usp/iswccommandgenerator.h"

#include "usp/usp/cswccoorddistributorcb.h"

#include <utility>

namespace USP {

// The inner call is virtual and reaches the derived generator's own form; the unnamed by-value
// reference is released on return.
void ISwcCommandGenerator::getNextCommand(RcCommandPtr& out, RcCommandPtr) { getNextCommand(out); }

std::int32_t ISwcCommandGenerator::getSupplierKind() const { return 0; }

bool ISwcCommandGenerator::hasStitches() const { return false; }

bool ISwcCommandGenerator::hasMoveCommands() const { return false; }

bool ISwcCommandGenerator::hasFinalCommand() const { return false; }

void ISwcCommandGenerator::notifyBackSteppingStarted()
{
    if (mCallback != nullptr)
        mCallback->askUserCallbackSecond();
}

void ISwcCommandGenerator::notifyRegularSewingStarted()
{
    if (mCallback != nullptr)
        mCallback->askUserCallbackThird();
}

void ISwcCommandGenerator::restart() {}

void ISwcCommandGenerator::requestParameterChange(PARI::PARAM_ID id, bool value)
{
    if (mCallback != nullptr)
        mCallback->passPairToUserCallback(id, value);
}

void ISwcCommandGenerator::publishParameter(PARI::CParameterPtr parameter)
{
    if (mCallback != nullptr)
        mCallback->notifyUserParameter(std::move(parameter));
}

void ISwcCommandGenerator::setFinalCommand(RcCommandPtr) {}

void ISwcCommandGenerator::spareHook() {}

void ISwcCommandGenerator::addToAccumulatedLength(float, std::int32_t, std::int32_t) {}

} // namespace USP
