/*
 * Keeps the registered length measurement manager in one file-local slot, so callers reach it
 * through the interface alone; constinit makes the slot ready before any dynamic initialization
 * runs.
 */
#include "thread/lmsi/ilengthmeasurementsystemmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace LMSI {

namespace {
    constinit SYM::CSubSystemInstance<ILengthMeasurementSystemMGR> gInstance;
} // namespace

void ILengthMeasurementSystemMGR::registerInstance(ILengthMeasurementSystemMGR* manager) { gInstance.set(manager); }

ILengthMeasurementSystemMGR* ILengthMeasurementSystemMGR::getInstance() { return gInstance.get(); }

void ILengthMeasurementSystemMGR::clearInstance(ILengthMeasurementSystemMGR* manager) { gInstance.clear(manager); }

} // namespace LMSI
