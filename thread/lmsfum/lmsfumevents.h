/*
 * Defines the events that drive the button-hole calibration's state chart. Events without data
 * come from one macro, while the one that carries values is written out as a class. The macro is
 * undefined again after use, so it does not leak into including files.
 */
#pragma once

#include <cstdint>

#include "frame/mmu/ctypedevent.h"

namespace LMSFum {

class CButtonHoleCalibration;

// The events of the button-hole calibration's chart, numbered in its own id
// space; declared here for the static registration, which makes their pools.
template <class Derived, OMEventId Id>
using CCalibrationEvent = MMU::CTypedEvent<Derived, Id, 8, CButtonHoleCalibration>;

#define ZEL_CALIBRATION_EVENT(Name, Id)                                                                                \
    class Name : public CCalibrationEvent<Name, Id> {                                                                  \
    public:                                                                                                            \
        ZEL_EVENT(Name)                                                                                                \
    };

// Each id must be unique within this chart. Number 5 is left out of this list because
// evLMSFumStepperRangeIs uses it.
ZEL_CALIBRATION_EVENT(evLMSFumCheckPreconditions, 1)
ZEL_CALIBRATION_EVENT(evLMSFumCalibrationCanceled, 2)
ZEL_CALIBRATION_EVENT(evLMSFumConditionsValid, 3)
ZEL_CALIBRATION_EVENT(evLMSFumConditionNotValid, 4)
ZEL_CALIBRATION_EVENT(evLMSOnMoveDone, 6)
ZEL_CALIBRATION_EVENT(evTerminateCalibration, 7)
ZEL_CALIBRATION_EVENT(evLMSFumUnregistered, 8)
#undef ZEL_CALIBRATION_EVENT

class evLMSFumStepperRangeIs : public CCalibrationEvent<evLMSFumStepperRangeIs, 5> {
public:
    ZEL_EVENT(evLMSFumStepperRangeIs)
    evLMSFumStepperRangeIs(std::int32_t lowest, std::int32_t highest)
        : mLowest(lowest)
        , mHighest(highest)
    {
    }
    // Both limits are kept as passed; the constructor neither orders nor checks them.
    std::int32_t mLowest;
    std::int32_t mHighest;
};

} // namespace LMSFum
