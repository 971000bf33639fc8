#pragma once

// The keys of the sewing controller's configuration, in their stored order:
// ZEL_SWC_KEY(type, name, default) and ZEL_SWC_KEY_NONE(type, name) for a
// key the stored record is expected to supply (0 or false until it does).
#define ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_KEY, ZEL_SWC_KEY_NONE)                                                      \
    ZEL_SWC_KEY_NONE(float, PresserFootPressureDefault)                                                                \
    ZEL_SWC_KEY(bool, SendParameterAnyway, false)                                                                      \
    ZEL_SWC_KEY(bool, EnableGetSeparatedCoords, false)                                                                 \
    ZEL_SWC_KEY(bool, EnableElementTreeProcessor, false)                                                               \
    ZEL_SWC_KEY_NONE(bool, HandleReverseSewingImmediately)                                                             \
    ZEL_SWC_KEY_NONE(bool, HandleBacksteppingImmediately)                                                              \
    ZEL_SWC_KEY(bool, UseOnTheFlyElongationAndDensity, false)                                                          \
    ZEL_SWC_KEY(bool, UseElongationAndDensity, false)                                                                  \
    ZEL_SWC_KEY(bool, UseRealAbsXMaxStroke, false)                                                                     \
    ZEL_SWC_KEY(bool, UseMsgQueue, false)                                                                              \
    ZEL_SWC_KEY(bool, UseEventsForNotifyImmediatelyBeforeStart, false)                                                 \
    ZEL_SWC_KEY(std::int32_t, ElongationProcessDelayTimeInMs, 300)                                                     \
    ZEL_SWC_KEY(float, DragAndDropRegularSize, 10.0F)                                                                  \
    ZEL_SWC_KEY(bool, WantFadeAndBreak, false)                                                                         \
    ZEL_SWC_KEY(std::int32_t, WantGetSnapShot, 0)                                                                      \
    ZEL_SWC_KEY(bool, HotSnapShotNotificationEnabled, false)                                                           \
    ZEL_SWC_KEY_NONE(bool, HotSnapShotNotificationBlockedDuringLmsActive)                                              \
    ZEL_SWC_KEY_NONE(bool, HotSnapShotNotificationBlockedDuringNeedleBarClutchInvolved)                                \
    ZEL_SWC_KEY_NONE(bool, HotSnapShotNotificationBlockedDuringTaperingActive)                                         \
    ZEL_SWC_KEY_NONE(bool, HotSnapShotNotificationBlockedInCombinationMode)                                            \
    ZEL_SWC_KEY(std::uint16_t, NotificationTimeOutMsgParameterChangedQueue, 333)                                       \
    ZEL_SWC_KEY(std::uint16_t, NotificationTimeOutSnapShotEnabled, 333)                                                \
    ZEL_SWC_KEY(std::uint16_t, NotificationTimeOutSnapShotDisabled, 100)                                               \
    ZEL_SWC_KEY(bool, IgnoreSpeedRestrictions, false)                                                                  \
    ZEL_SWC_KEY(bool, SpeedCheckRequired, false)                                                                       \
    ZEL_SWC_KEY(std::uint16_t, NeedleBarClutchSpeedRestriction, 1200)                                                  \
    ZEL_SWC_KEY_NONE(float, BalanceXResolution)                                                                        \
    ZEL_SWC_KEY_NONE(float, BalanceYResolution)                                                                        \
    ZEL_SWC_KEY_NONE(float, RestrictedRangeXTolerance)                                                                 \
    ZEL_SWC_KEY_NONE(float, RestrictedRangeYTolerance)                                                                 \
    ZEL_SWC_KEY(bool, SetNeedleBarClutchInvolvedAlways, false)                                                         \
    ZEL_SWC_KEY(std::string, TriggerPointForAbsoluteCoordsProcessing, "FFY_Enable")                                    \
    ZEL_SWC_KEY(std::string, TriggerPointForRelativeCoordsProcessing, "NPX_Enable")                                    \
    ZEL_SWC_KEY(std::int32_t, ScalingDelayTime, 100)                                                                   \
    ZEL_SWC_KEY(bool, ScalingDelayAscendingActive, false)                                                              \
    ZEL_SWC_KEY(bool, ScalingDelayDescendingActive, false)                                                             \
    ZEL_SWC_KEY(bool, MappingSewThreadTensionToZelThreadTensionIsActive, false)                                        \
    ZEL_SWC_KEY(bool, MappingSewPresserFootPressureToZelPresserFootPressureIsActive, false)                            \
    ZEL_SWC_KEY(std::uint16_t, BackSteppingHistorySize, 100)                                                           \
    ZEL_SWC_KEY(bool, NotifyDifferentMaxTraversingRangeOnly, false)                                                    \
    ZEL_SWC_KEY(std::string, TestPin1, "")                                                                             \
    ZEL_SWC_KEY(std::string, TestPin2, "")                                                                             \
    ZEL_SWC_KEY(bool, UseTieUpSecuringStitchesAfterThreadCutter, false)                                                \
    ZEL_SWC_KEY_NONE(bool, FitScaleXToResolution)                                                                      \
    ZEL_SWC_KEY_NONE(bool, FitScaleYToResolution)                                                                      \
    ZEL_SWC_KEY_NONE(bool, FitCuttingSpaceWidthToResolution)                                                           \
    ZEL_SWC_KEY_NONE(bool, FitScaleXToGUIResolution)                                                                   \
    ZEL_SWC_KEY_NONE(float, ScaleXGUIResolution)                                                                       \
    ZEL_SWC_KEY_NONE(bool, FitScaleYToGUIResolution)                                                                   \
    ZEL_SWC_KEY_NONE(float, ScaleYGUIResolution)                                                                       \
    ZEL_SWC_KEY_NONE(bool, FitCuttingSpaceWidthToGUIResolution)                                                        \
    ZEL_SWC_KEY_NONE(float, CuttingSpaceWidthGUIResolution)                                                            \
    ZEL_SWC_KEY(bool, UseDefaultThreadTension, false)                                                                  \
    ZEL_SWC_KEY_NONE(float, DefaultThreadTension)                                                                      \
    ZEL_SWC_KEY(std::string, DefaultThreadTensionShifter, "")                                                          \
    ZEL_SWC_KEY(float, DefaultThreadTensionShifterEmphasis, 0.0F)                                                      \
    ZEL_SWC_KEY(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm0, 0.0F)                                            \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm1, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm2, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm3, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm4, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm5, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm6, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm7, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm8, 0.0F)                                                           \
    ZEL_SWC_KEY(float, EmpTTShifterOffsetFNBStrokeMm9, 0.0F)                                                           \
    ZEL_SWC_KEY(bool, StepStitchTTShifterOffsetInterpolated, false)                                                    \
    ZEL_SWC_KEY(bool, StepStitchTTShifterIsEnabled, false)                                                             \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL0_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL0_3)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL0_5)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL1_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL1_5)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL2_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL2_5)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL3_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL4_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL5_0)                                                            \
    ZEL_SWC_KEY_NONE(float, StepStitchTTShifterOffsetSL6_0)                                                            \
    ZEL_SWC_KEY(bool, PracticalStitchTTShifterOffsetInterpolated, false)                                               \
    ZEL_SWC_KEY(bool, PracticalStitchTTShifterIsEnabled, false)                                                        \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB0)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB1)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB2)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB3)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB4)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB5)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB6)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB7)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB8)                                                         \
    ZEL_SWC_KEY_NONE(float, PracticalStitchTTShifterOffsetSB9)                                                         \
    ZEL_SWC_KEY(bool, DecorativeStitchTTShifterOffsetInterpolated, false)                                              \
    ZEL_SWC_KEY(bool, DecorativeStitchTTShifterIsEnabled, false)                                                       \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB0)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB1)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB2)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB3)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB4)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB5)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB6)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB7)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB8)                                                        \
    ZEL_SWC_KEY_NONE(float, DecorativeStitchTTShifterOffsetSB9)
