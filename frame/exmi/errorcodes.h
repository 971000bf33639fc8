#pragma once

#include <cstddef>
#include <cstdint>

namespace EXMI {

struct CErrorCodeName {
    std::int32_t code;
    const char* name;
};

// The error codes and their names, in the order that the per-kind
// operations of the exception handlers follow.
inline constexpr CErrorCodeName kErrorCodeNames[] = {
    { 13, "EMM_Busy" },
    { 14, "EMM_HwError" },
    { 12, "EMM_NotAvailable" },
    { 18, "MDC_NotReachable" },
    { 17, "PDC_TouchOutOfRange" },
    { 16, "SWC_UnavailableXAxis" },
    { 15, "SWC_UnsuportedFunction" },
    { 1, "ZEL_Abort" },
    { 6, "ZEL_VsrError" },
    { 8, "ZEL_ConditionViolation" },
    { 27, "ZEL_CurrentOverload" },
    { 30, "ZEL_DataCatalogError" },
    { 3, "ZEL_DataError" },
    { 24, "ZEL_DataFormatError" },
    { 23, "ZEL_DataNotFound" },
    { 5, "ZEL_EbyError" },
    { 22, "ZEL_GoniometryFailure" },
    { 2, "ZEL_HwError" },
    { 25, "ZEL_IllegalSimultaneousMove" },
    { 0, "ZEL_Info" },
    { 31, "ZEL_LowMemory" },
    { 28, "ZEL_MainDriveBlocked" },
    { 10, "ZEL_MemoryPoolEmpty" },
    { 11, "ZEL_MemoryPoolLow" },
    { 9, "ZEL_OutOfMemory" },
    { 21, "ZEL_PositioningSpeedNotReached" },
    { 29, "ZEL_SerialBufferOverflow" },
    { 4, "ZEL_SewError" },
    { 19, "ZEL_ThreadBreak" },
    { 20, "ZEL_ThreadRunOut" },
    { 26, "ZEL_ThreadWatchdogDeadlineMissed" },
    { 7, "ZEL_UspError" },
};

// The name of a code; "UNDEF" for a code the table does not hold.
const char* getErrorCodeName(std::int32_t code);

} // namespace EXMI
