#pragma once

// The events of the sewing controller's charts, each from a pool of 8:
// X(class, id, carries, single). carries: NONE, TOKEN (the boot step's
// token, held for the event's whole life), INT1 to INT3 (integers). single:
// posted only while none of its class is pending.
#define ZEL_SWC_EVENTS(X)                                                                                              \
    X(evSwcUpdateCurrentStitch, 2201, INT1, true)                                                                      \
    X(evSwcUpdateCurrentStitchImmediately, 2203, INT1, true)                                                           \
    X(evSwcReleaseDedicatedTieUpStitches, 2204, INT1, true)                                                            \
    X(evSWCStartFading, 3201, NONE, true)                                                                              \
    X(evSWCCancelFading, 3202, NONE, true)                                                                             \
    X(evSWCStopPreselected, 3203, NONE, true)                                                                          \
    X(evSWCStopTop, 3204, NONE, true)                                                                                  \
    X(evSWCStopBottom, 3205, NONE, true)                                                                               \
    X(evSWCEnterSewingMode, 3206, TOKEN, false)                                                                        \
    X(evSWCPrepareTerminate, 3207, TOKEN, false)                                                                       \
    X(evSWCStopPositionReached, 3208, NONE, true)                                                                      \
    X(evSWCEnterVSRSewingMode, 3209, TOKEN, false)                                                                     \
    X(evSWCEnterFreeHandSewing, 3210, TOKEN, false)                                                                    \
    X(evSwcExitRecordableSegment, 3216, NONE, true)                                                                    \
    X(evSwcEnterRecordableSegment, 3217, NONE, true)                                                                   \
    X(evSWCDisableSnapshot, 3218, NONE, false)                                                                         \
    X(evSWCEnableSnapshot, 3219, NONE, false)                                                                          \
    X(evSWCTerminate, 3220, NONE, false)                                                                               \
    X(evSwcStartFunctionChainSecuring, 3221, INT1, true)                                                               \
    X(evSwcCancelFunctionChainSecuring, 3222, NONE, true)                                                              \
    X(evSwcFunctionChainSecuringSWCPartFinished, 3223, NONE, true)                                                     \
    X(evSwcFunctionChainStopPositionReached, 3224, NONE, true)                                                         \
    X(evSwcFunctionChainMachineStopped, 3225, NONE, true)                                                              \
    X(evSWCEnterServiceBalanceAdjustmentMode, 3226, TOKEN, false)                                                      \
    X(evSWCPrimeFunctionChain, 3227, INT2, true)                                                                       \
    X(evSWCEnterEmbroideryMode, 3228, TOKEN, false)                                                                    \
    X(evSwcReCalculateMaxDifferenceCoords, 3229, NONE, true)                                                           \
    X(evSwcEnterAbsoluteCoordsActive, 3230, NONE, false)                                                               \
    X(evSwcReleaseRewind, 3231, INT3, false)                                                                           \
    X(evSwcWaitForLmsPresserFootIsPossible, 3232, NONE, true)                                                          \
    X(evSwcLmsPresserFootIsPossibleSignaled, 3233, NONE, true)                                                         \
    X(evSwcCancelFunctionChainFootControllerBackKick, 3234, NONE, true)                                                \
    X(evSwcFunctionChainFootControllerBackKickMachineStopped, 3236, NONE, true)                                        \
    X(evSwcStartFunctionChainFootControllerBackKick, 3237, INT1, true)                                                 \
    X(evSwcFunctionChainFootControllerBackKickSWCPartFinished, 3238, NONE, true)                                       \
    X(evSwcFunctionChainFootControllerBackKickStopPositionReached, 3239, NONE, true)

// The stitch manager's own group, numbered from 1.
#define ZEL_SWC_STITCH_MANAGER_EVENTS(X)                                                                               \
    X(evSWCEnterEditing, 1, NONE, true)                                                                                \
    X(evSWCStartSewing, 2, INT1, false)                                                                                \
    X(evSwcPostProcessing, 3, NONE, true)                                                                              \
    X(evSWCSelectionInvalidated, 4, NONE, false)                                                                       \
    X(evSWCSelectionValidated, 5, NONE, false)                                                                         \
    X(evSwcReadyToConfirmStartSewing, 6, INT1, false)                                                                  \
    X(evSwcReleaseTieUpStitches, 7, NONE, true)
