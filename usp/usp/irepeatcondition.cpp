/*
 * Gives conditions without a flag or a look-ahead their neutral answers.
 */
#include "usp/usp/irepeatcondition.h"

namespace USP {

IRepeatCondition::~IRepeatCondition() = default;

bool IRepeatCondition::getFlag() const { return false; }

bool IRepeatCondition::isFulfilledAfter(double) { return false; }

void IRepeatCondition::setFlag(bool) {}

} // namespace USP
