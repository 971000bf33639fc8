#pragma once

namespace EXMI {

class IException;
class CSWC_UnsuportedFunction;
class CZEL_Abort;
class CZEL_DataError;
class CZEL_DataNotFound;
class CZEL_HwError;
class CZEL_Info;
class CZEL_LowMemory;
class CZEL_MainDriveBlocked;
class CZEL_MemoryPoolEmpty;
class CZEL_MemoryPoolLow;
class CZEL_OutOfMemory;
class CZEL_SerialBufferOverflow;
class CZEL_ThreadWatchdogDeadlineMissed;

// Receives exceptions from the exception manager. Each kind of the
// error-code table has an operation of its own, in the order of that table;
// every one of them falls back to onException, so a handler overrides the
// kinds it treats specially and may override onException for the rest.
// Kinds without a class of their own take the plain exception.
class IExceptionHandler {
public:
    virtual ~IExceptionHandler();

    // Called by the exception manager on its own thread.
    virtual void handle(IException* exception) = 0;

    virtual void onEMMBusy(const IException& exception); // "EMM_Busy"
    virtual void onEMMHwError(const IException& exception); // "EMM_HwError"
    virtual void onEMMNotAvailable(const IException& exception); // "EMM_NotAvailable"
    // The generic operation: does nothing.
    virtual void onException(const IException& exception);
    virtual void onMDCNotReachable(const IException& exception); // "MDC_NotReachable"
    virtual void onPDCTouchOutOfRange(const IException& exception); // "PDC_TouchOutOfRange"
    virtual void onSWCUnavailableXAxis(const IException& exception); // "SWC_UnavailableXAxis"
    virtual void onSWCUnsuportedFunction(const CSWC_UnsuportedFunction& exception); // "SWC_UnsuportedFunction"
    virtual void onZELAbort(const CZEL_Abort& exception); // "ZEL_Abort"
    virtual void onZELVsrError(const IException& exception); // "ZEL_VsrError"
    virtual void onZELConditionViolation(const IException& exception); // "ZEL_ConditionViolation"
    virtual void onZELCurrentOverload(const IException& exception); // "ZEL_CurrentOverload"
    virtual void onZELDataCatalogError(const IException& exception); // "ZEL_DataCatalogError"
    virtual void onZELDataError(const CZEL_DataError& exception); // "ZEL_DataError"
    virtual void onZELDataFormatError(const IException& exception); // "ZEL_DataFormatError"
    virtual void onZELDataNotFound(const CZEL_DataNotFound& exception); // "ZEL_DataNotFound"
    virtual void onZELEbyError(const IException& exception); // "ZEL_EbyError"
    virtual void onZELGoniometryFailure(const IException& exception); // "ZEL_GoniometryFailure"
    virtual void onZELHwError(const CZEL_HwError& exception); // "ZEL_HwError"
    virtual void onZELIllegalSimultaneousMove(const IException& exception); // "ZEL_IllegalSimultaneousMove"
    virtual void onZELInfo(const CZEL_Info& exception); // "ZEL_Info"
    virtual void onZELLowMemory(const CZEL_LowMemory& exception); // "ZEL_LowMemory"
    virtual void onZELMainDriveBlocked(const CZEL_MainDriveBlocked& exception); // "ZEL_MainDriveBlocked"
    virtual void onZELMemoryPoolEmpty(const CZEL_MemoryPoolEmpty& exception); // "ZEL_MemoryPoolEmpty"
    virtual void onZELMemoryPoolLow(const CZEL_MemoryPoolLow& exception); // "ZEL_MemoryPoolLow"
    virtual void onZELOutOfMemory(const CZEL_OutOfMemory& exception); // "ZEL_OutOfMemory"
    virtual void onZELPositioningSpeedNotReached(const IException& exception); // "ZEL_PositioningSpeedNotReached"
    virtual void onZELSerialBufferOverflow(const CZEL_SerialBufferOverflow& exception); // "ZEL_SerialBufferOverflow"
    virtual void onZELSewError(const IException& exception); // "ZEL_SewError"
    virtual void onZELThreadBreak(const IException& exception); // "ZEL_ThreadBreak"
    virtual void onZELThreadRunOut(const IException& exception); // "ZEL_ThreadRunOut"
    virtual void onZELThreadWatchdogDeadlineMissed(
        const CZEL_ThreadWatchdogDeadlineMissed& exception); // "ZEL_ThreadWatchdogDeadlineMissed"
    virtual void onZELUspError(const IException& exception); // "ZEL_UspError"
};

} // namespace EXMI
