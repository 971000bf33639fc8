/*
 * Gives requests, command results and timer ticks a queued form that a chart takes one at a time.
 * Each struct hands itself and its id to CTypedEvent; a chart switches on kId and then casts the
 * event down to read the payload. The ids run from 8201 to 8242 without a gap, and since the cast
 * is chosen by the id alone, two events must not share one. Payload pointers are raw, so the
 * sender keeps the object alive until the event has been handled, while tokens travel in a
 * CConfirmationTokenPtr.
 */
#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>
#include <utility>

namespace ASL {

// Forward declarations are enough, because the events only store pointers to these types and never
// look inside them.
class CVsrCommand;
class IModeCB;
class IVSRFootCB;

// The events of the foot component's charts. An event with a token holds
// one reference for its whole life, so the step that issued it completes
// once the event is consumed or dropped.

struct evASLStartSewing : MMU::CTypedEvent<evASLStartSewing, 8201, 8> {
    ZEL_EVENT(evASLStartSewing)
    explicit evASLStartSewing(bool aSwitchOffEnabled)
        : switchOffEnabled(aSwitchOffEnabled)
    {
    }
    // True when the sew message carried eStartSwitchOff, false for a plain eStart; CASL passes it
    // on to the sensor data part before the sewing command runs.
    bool switchOffEnabled;
};

struct evASLStopSewing : MMU::CTypedEvent<evASLStopSewing, 8202, 8> {
    ZEL_EVENT(evASLStopSewing)
};

struct evASLOnStreamReceived : MMU::CTypedEvent<evASLOnStreamReceived, 8203, 8> {
    ZEL_EVENT(evASLOnStreamReceived)
};

struct evASLOnStreamSent : MMU::CTypedEvent<evASLOnStreamSent, 8204, 8> {
    ZEL_EVENT(evASLOnStreamSent)
};

struct evASLRead : MMU::CTypedEvent<evASLRead, 8205, 8> {
    ZEL_EVENT(evASLRead)
    evASLRead(std::uint8_t* aBuffer, std::int32_t aLength)
        : buffer(aBuffer)
        , length(aLength)
    {
    }
    // Raw pointer: the buffer must still exist when the queued event is handled, not just when it
    // is posted.
    std::uint8_t* buffer;
    std::int32_t length;
};

struct evASLWrite : MMU::CTypedEvent<evASLWrite, 8206, 8> {
    ZEL_EVENT(evASLWrite)
    evASLWrite(const std::uint8_t* aData, std::int32_t aLength)
        : data(aData)
        , length(aLength)
    {
    }
    const std::uint8_t* data;
    std::int32_t length;
};

struct evASLOnCommandExecuted : MMU::CTypedEvent<evASLOnCommandExecuted, 8207, 8> {
    ZEL_EVENT(evASLOnCommandExecuted)
};

struct evASLExecuteCommand : MMU::CTypedEvent<evASLExecuteCommand, 8208, 8> {
    ZEL_EVENT(evASLExecuteCommand)
    evASLExecuteCommand(CVsrCommand* aCommand, IVSRFootCB* aCallback)
        : command(aCommand)
        , callback(aCallback)
    {
    }
    // The event prolongs neither the command's life nor the callback's; both have to outlast its
    // time in the queue.
    CVsrCommand* command;
    IVSRFootCB* callback;
};

struct evASLAddToCmdList : MMU::CTypedEvent<evASLAddToCmdList, 8209, 8> {
    ZEL_EVENT(evASLAddToCmdList)
    evASLAddToCmdList(CVsrCommand* aCommand, IVSRFootCB* aCallback)
        : command(aCommand)
        , callback(aCallback)
    {
    }
    CVsrCommand* command;
    IVSRFootCB* callback;
};

// The stop hands the request on to the ten parts of the component's thread
// while the component's own and its mode's are still out: a dozen at once.
struct evASLDoPrepareTerminate : MMU::CTypedEvent<evASLDoPrepareTerminate, 8210, 24> {
    ZEL_EVENT(evASLDoPrepareTerminate)
    explicit evASLDoPrepareTerminate(SYMI::CConfirmationTokenPtr aToken = {})
        : token(std::move(aToken))
    {
    }
    SYMI::CConfirmationTokenPtr token;
};

// Carries no hint of which command ended, so the active state alone decides what the result means:
// in initializing it completes the service information, in sewingWithVsr the sewing.
struct evASLCommandDone : MMU::CTypedEvent<evASLCommandDone, 8211, 8> {
    ZEL_EVENT(evASLCommandDone)
};

struct evASLCommandFailed : MMU::CTypedEvent<evASLCommandFailed, 8212, 8> {
    ZEL_EVENT(evASLCommandFailed)
};

struct evASLModeIs : MMU::CTypedEvent<evASLModeIs, 8213, 8> {
    ZEL_EVENT(evASLModeIs)
    explicit evASLModeIs(char aMode)
        : mode(aMode)
    {
    }
    char mode;
};

// Not to be mixed up with evASLOnCommandTimeout below: this one has no payload and is what CASL
// posts to itself from its commandTimeout callback.
struct evASLCommandTimeout : MMU::CTypedEvent<evASLCommandTimeout, 8214, 8> {
    ZEL_EVENT(evASLCommandTimeout)
};

struct evASLApplicationStarted : MMU::CTypedEvent<evASLApplicationStarted, 8215, 8> {
    ZEL_EVENT(evASLApplicationStarted)
};

struct evASLOnRunToPositionDone : MMU::CTypedEvent<evASLOnRunToPositionDone, 8216, 8> {
    ZEL_EVENT(evASLOnRunToPositionDone)
};

struct evASLFabricNotMoved : MMU::CTypedEvent<evASLFabricNotMoved, 8217, 8> {
    ZEL_EVENT(evASLFabricNotMoved)
};

struct evASLTestVsrSensor : MMU::CTypedEvent<evASLTestVsrSensor, 8218, 8> {
    ZEL_EVENT(evASLTestVsrSensor)
    explicit evASLTestVsrSensor(SYMI::CConfirmationTokenPtr aToken = {})
        : token(std::move(aToken))
    {
    }
    // Empty when the event is posted without an argument, as CASL does when a mode query finds the
    // sensor test; a receiver has to expect a null token.
    SYMI::CConfirmationTokenPtr token;
};

struct evASLDoPrepareModeChange : MMU::CTypedEvent<evASLDoPrepareModeChange, 8219, 8> {
    ZEL_EVENT(evASLDoPrepareModeChange)
    explicit evASLDoPrepareModeChange(SYMI::CConfirmationTokenPtr aToken = {})
        : token(std::move(aToken))
    {
    }
    // CASL hands this on to the sensor test when it stops it, so the reference can live longer
    // than the event itself.
    SYMI::CConfirmationTokenPtr token;
};

struct evASLResolutionIs : MMU::CTypedEvent<evASLResolutionIs, 8220, 8> {
    ZEL_EVENT(evASLResolutionIs)
    explicit evASLResolutionIs(float aResolution)
        : resolution(aResolution)
    {
    }
    float resolution;
};

struct evASLxyDataIs : MMU::CTypedEvent<evASLxyDataIs, 8221, 8> {
    ZEL_EVENT(evASLxyDataIs)
    evASLxyDataIs(std::int32_t aX, std::int32_t aY)
        : x(aX)
        , y(aY)
    {
    }
    std::int32_t x;
    std::int32_t y;
};

struct evASLDoStopTestVsrSensor : MMU::CTypedEvent<evASLDoStopTestVsrSensor, 8222, 8> {
    ZEL_EVENT(evASLDoStopTestVsrSensor)
    explicit evASLDoStopTestVsrSensor(SYMI::CConfirmationTokenPtr aToken = {})
        : token(std::move(aToken))
    {
    }
    SYMI::CConfirmationTokenPtr token;
};

struct evASLOnCommandTimeout : MMU::CTypedEvent<evASLOnCommandTimeout, 8223, 8> {
    ZEL_EVENT(evASLOnCommandTimeout)
    evASLOnCommandTimeout(CVsrCommand* aCommand, IVSRFootCB* aCallback)
        : command(aCommand)
        , callback(aCallback)
    {
    }
    CVsrCommand* command;
    IVSRFootCB* callback;
};

// Names the failed command and its callback, unlike evASLCommandFailed, which reports a failure to
// a chart that knows from its state what was running.
struct evASLOnCommandFailed : MMU::CTypedEvent<evASLOnCommandFailed, 8224, 8> {
    ZEL_EVENT(evASLOnCommandFailed)
    evASLOnCommandFailed(CVsrCommand* aCommand, IVSRFootCB* aCallback)
        : command(aCommand)
        , callback(aCallback)
    {
    }
    CVsrCommand* command;
    IVSRFootCB* callback;
};

struct evASLLedIsOn : MMU::CTypedEvent<evASLLedIsOn, 8225, 8> {
    ZEL_EVENT(evASLLedIsOn)
    explicit evASLLedIsOn(std::int32_t aLedOn)
        : ledOn(aLedOn)
    {
    }
    std::int32_t ledOn;
};

// Has two senders in CASL, the initialisation's callback and the forced-update message; the forced
// flag tells checkAvailability which of them it was.
struct evASLDownloadIsNecessary : MMU::CTypedEvent<evASLDownloadIsNecessary, 8226, 8> {
    ZEL_EVENT(evASLDownloadIsNecessary)
};

struct evASLDoStart : MMU::CTypedEvent<evASLDoStart, 8227, 8> {
    ZEL_EVENT(evASLDoStart)
};

// Means go ahead with the update. It is posted once the system has entered the update sub mode,
// and also when the user confirms the message box with result 1.
struct evASLdoStartDownload : MMU::CTypedEvent<evASLdoStartDownload, 8228, 8> {
    ZEL_EVENT(evASLdoStartDownload)
};

struct evASLStartVSRTest : MMU::CTypedEvent<evASLStartVSRTest, 8229, 8> {
    ZEL_EVENT(evASLStartVSRTest)
};

struct evASLDoEnterStitchRegulatorMode : MMU::CTypedEvent<evASLDoEnterStitchRegulatorMode, 8230, 8> {
    ZEL_EVENT(evASLDoEnterStitchRegulatorMode)
    explicit evASLDoEnterStitchRegulatorMode(SYMI::CConfirmationTokenPtr aToken = {})
        : token(std::move(aToken))
    {
    }
    SYMI::CConfirmationTokenPtr token;
};

struct evASLMainDriveBlocked : MMU::CTypedEvent<evASLMainDriveBlocked, 8231, 8> {
    ZEL_EVENT(evASLMainDriveBlocked)
};

struct evASLStreamErrorOccurred : MMU::CTypedEvent<evASLStreamErrorOccurred, 8232, 16> {
    ZEL_EVENT(evASLStreamErrorOccurred)
    explicit evASLStreamErrorOccurred(std::int32_t aErrorType)
        : errorType(aErrorType)
    {
    }
    std::int32_t errorType;
};

struct evASLResetUartDevice : MMU::CTypedEvent<evASLResetUartDevice, 8233, 8> {
    ZEL_EVENT(evASLResetUartDevice)
};

struct evASLGetMode : MMU::CTypedEvent<evASLGetMode, 8234, 8> {
    ZEL_EVENT(evASLGetMode)
    explicit evASLGetMode(IModeCB* aCallback)
        : callback(aCallback)
    {
    }
    // Raw pointer to whoever asked for the mode; it must outlive the event.
    IModeCB* callback;
};

struct evASLSetSecuringStitches : MMU::CTypedEvent<evASLSetSecuringStitches, 8235, 8> {
    ZEL_EVENT(evASLSetSecuringStitches)
};

// One tick of the cyclic timer. A tick already queued when the timer is stopped can still arrive,
// so states must tolerate a late one.
struct evASLTimeElapsed : MMU::CTypedEvent<evASLTimeElapsed, 8236, 8> {
    ZEL_EVENT(evASLTimeElapsed)
};

struct evASLOnCommandCancelled : MMU::CTypedEvent<evASLOnCommandCancelled, 8237, 8> {
    ZEL_EVENT(evASLOnCommandCancelled)
};

struct evASLCheckResult : MMU::CTypedEvent<evASLCheckResult, 8238, 8> {
    ZEL_EVENT(evASLCheckResult)
};

// Ends an update attempt as a whole, whereas evASLCommandFailed reports a single command and may
// still lead to a retry.
struct evASLDownloadFailed : MMU::CTypedEvent<evASLDownloadFailed, 8239, 8> {
    ZEL_EVENT(evASLDownloadFailed)
};

// Posted for mode changes other than the awaited entry into the update sub mode; startMode and
// startMode2 wait for it after an update.
struct evASLSystemModeChanged : MMU::CTypedEvent<evASLSystemModeChanged, 8240, 8> {
    ZEL_EVENT(evASLSystemModeChanged)
};

// Takes the foot component's chart out of waitStart, which is what brings the UART up.
struct evASLDoCalibrate : MMU::CTypedEvent<evASLDoCalibrate, 8241, 8> {
    ZEL_EVENT(evASLDoCalibrate)
};

// The counterpart of evASLDoCalibrate: it leads from working back to waitStart, whichever inner
// state was active, as the inner states do not handle it.
struct evASLDoStop : MMU::CTypedEvent<evASLDoStop, 8242, 8> {
    ZEL_EVENT(evASLDoStop)
};

} // namespace ASL
