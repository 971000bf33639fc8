#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace SYMI {

// Run modes; the id is the position in the name table, which ends with the
// marker "LAST_RUNMODE".
// The name tables keep one line per row of names.
// clang-format off
#define ZEL_SYMI_RUNMODES(X) \
    X(Sewing) X(Embroidery) X(Service) X(Setup) X(ProductionTest) \
    X(UICalibration) X(StitchRegulator) X(TarvoLenzia) X(Zumrix) X(Home)

enum class ERunModes : std::int32_t {
#define ZEL_SYMI_ENUMERATOR(name) name,
    ZEL_SYMI_RUNMODES(ZEL_SYMI_ENUMERATOR)
    LAST_RUNMODE
};

// Sub modes; Default stands for no particular sub mode. The names are the
// texts used wherever a sub mode is written or parsed.
#define ZEL_SYMI_SUBMODES(X) \
    X(Default) X(Idle) X(IdlePAM) X(IdleCover) \
    X(IdleProduction) X(StitchRegulatorFreeHand) X(StitchRegulatorVSRSewing) X(InfoProduction) \
    X(InfoPurchase1) X(InfoPurchase2) X(InfoPurchase3) X(InfoPurchase4) \
    X(InfoPurchase5) X(InfoPrint) X(InfoVersions) X(InfoComponents) \
    X(InfoTechInfo) X(InfoOperationTimes) X(InfoStitchCounter) X(InfoSaveLoad) \
    X(SaveUserSettings) X(RestoreUserSettings) X(AutomaticUpdateRestoreUserSettings) X(InfoLubricateService) \
    X(InfoServiceCheck) X(InfoCustomerData) X(InfoDealerData) X(InfoServiceResetCutCycles) \
    X(AVAdjustTouchScreen) X(AVAdjustDisplay) X(AVBrightscreen) X(AVDarkscreen) \
    X(AVSewingLight) X(AVSpeaker) X(TestKeyboardLights) X(TestRGBDisplay) \
    X(TestPattern) X(TestPicture) X(SensorVoltages) X(SensorKnobs) \
    X(SensorKeyboard) X(SensorStartStopUnit) X(SensorFootControl) X(SensorThreader) \
    X(SensorPresserFootPressure) X(SensorPresserFootPosition) X(SensorBobbinWinderSwitch) X(SensorFeedDogPosition) \
    X(SensorLowerBobbin) X(SensorUpperThread) X(SensorVSR) X(SensorButtonHoleFoot) \
    X(SensorMainCrankPosition) X(InterfacePCMCIA) X(InterfaceUSBHost) X(InterfaceUSBClient) \
    X(InterfaceEmbroidery) X(InterfaceFootControl) X(InterfacePresserFoot) X(InterfacePS2) \
    X(InterfaceZumrix) X(SensorTTAPosition) X(SensorCNSPosition) X(SensorKneeLever) \
    X(SensorPFPOverlift) X(SensorLowerSwivelPosition) X(SensorBobbinWinderFillLevel) X(SensorPFPPosition) \
    X(SensorThreadPreload) X(SensorBobbinCaseCoverPosition) X(SensorHookSwingPosition) X(SensorUFYSwitch) \
    X(SensorTopCoverSwitch) X(SensorSpeedReductionSwitch) X(SensorFrontCover) X(SensorAirThreader) \
    X(SensorUpperLooper) X(TestSteppingMotorFFY) X(TestSteppingMotorNPX) X(TestSteppingMotorFFX) \
    X(TestSteppingMotorUFY) X(TestSteppingMotorTTA) X(TestSteppingMotorCNS) X(TestSteppingMotorPFP) \
    X(TestSteppingMotorsAll) X(TestSteppingMotorAllPinningPosition) X(TestSteppingMotorTT1) X(TestSteppingMotorTT2) \
    X(TestSteppingMotorTT3) X(TestSteppingMotorTT4) X(TestSteppingMotorTT5) X(TestSteppingMotorSL) \
    X(TestSteppingMotorDifferential) X(TestSteppingMotorAirThreader) X(CalibrateMainMotor) X(TestMainMotor) \
    X(CalibrateStartStopUnit) X(TestStartStopUnit) X(TestDurationRun) X(TestBobbinWinderMotor) \
    X(TestBastingSolenoid) X(TestThreadClampMagnet) X(TestThreadCutting) X(TestThreader) \
    X(TestHookSwing) X(CalibrateHookUnlockPosition) X(MagneticEncoderAdjustment) X(TestTieOn) \
    X(UserSewing) X(AdjustmentBalance) X(CalibrationButtonhole) X(SelectConfiguration) \
    X(SelectCharacteristicLines) X(CalibrationPresserFootPressure) X(CalibrationPresserFootHeight) X(AdjustmentVSRSettings) \
    X(ResetTension) X(ResetToFactorySewing) X(ResetToFactoryEmbroidery) X(ResetToFactoryZEL) \
    X(VSRFirmwareUpdate) X(VSRFirmwareAutoUpdate) X(AdjustThreadTension) X(AdjustThreadTension2) \
    X(AdjustThreadTension3) X(CalibrateTTA) X(AdjustThreader) X(CalibrateThreadTension) \
    X(DifferenceWeightMeasurement) X(AdjustHookNoise) X(AdjustEncoderPosition) X(OverlockTensionAdjustmentLow) \
    X(OverlockTensionAdjustmentHigh) X(SelectTensionPatch) X(SelectTensionUnit) X(CleanThreadCatcher) \
    X(InfoEbyProduction) X(InfoEbyPurchase1) X(InfoEbyPurchase2) X(InfoEbyPurchase3) \
    X(InfoEbyPurchase4) X(InfoEbyPurchase5) X(InfoEbyComponents) X(InfoEbyTechInfo) \
    X(InfoEbyOperationTimes) X(SensorEbyFreeArm) X(SensorEbyXAxis) X(SensorEbyYAxis) \
    X(TestEbyStepperMotors) X(TestEbyStepperMotorX) X(TestEbyStepperMotorY) X(TestEbyStepperMotorsDurationRun) \
    X(CalibrateEbyReferencePoint) X(CalibrateEbyMegaHoopReferencePoint) X(CalibrateEbyJumboHoopReferencePoint) X(CalibrateEbyMaxiHoopReferencePoint) \
    X(UserEbyTestPattern) X(UserEmbroidery) X(HoopDetection) X(EbyAdjustBeltXTension) \
    X(EbyAdjustBeltYTension) X(EbyPositionTestX) X(EbyPositionTestY) X(InterfaceSerial) \
    X(TestStitchoutButtonhole) X(UploadSoftware) X(SettingsSewing) X(SettingsEmbroidery) \
    X(SettingsFavorite) X(SettingsMessageAndAudio) X(SettingsCleanTheadCatcher) X(TestMechanicalPower) \
    X(ThreadRegulator) X(ThreadNeedle) X(ThreadNeedleShort) X(TurnOutHook) \
    X(TurnInHook) X(HookIsTurnedOut) X(CutThread) X(CutThreadAndRaisePresserFoot) \
    X(CutThreadAndContinue) X(RaisePresserFoot) X(LowerPresserFoot) X(RaiseFeedDog) \
    X(LowerFeedDog) X(MachineLocked) X(PairingWirelessFootControl) X(Home) \
    X(CleanThreader) X(OilHook) X(ZMChannelLockTest) X(LaserTest) \
    X(BlackLightTest) X(DisplaySwitchTest) X(CalibrateTouch) X(FrontHandlesTest) \
    X(RearHandlesTest) X(ZmpJumping) X(ZmpSetAreaTopLeft) X(ZmpSetAreaBottomRight) \
    X(ZmpPinning) X(ZmpIdle) X(ZmpSecuring) X(ZmpException) \
    X(ZmpRestoring) X(ZmpPowerAssist) X(ZmpPaused) X(ZmpMicroMove) \
    X(ZmpPullThread) X(ZmpSetStartEnd) X(ZmpStartQuiltPoint) X(ZmpSetTwoPointBoundary) \
    X(ZmpSetFourPointBoundary) X(ZmpSetMultiPointBoundary) X(Consultant) X(StitchOptimizer) \

enum class ESYMISubModes : std::int32_t {
    ZEL_SYMI_SUBMODES(ZEL_SYMI_ENUMERATOR)
    LAST_SUBMODE
#undef ZEL_SYMI_ENUMERATOR
};
// clang-format on

// The name tables, each followed by its end marker ("LAST_RUNMODE",
// "LAST_SUBMODE") and a null entry.
extern const char* const gRunModeNames[];
extern const char* const gSubModeNames[];

// The number of names before the end marker.
std::int32_t countRunModeNames();
std::int32_t countSubModeNames();

// Null for an id outside the table (the end marker is not a mode).
const char* getRunModeName(ERunModes runMode);
const char* getSubModeName(ESYMISubModes subMode);

// The run-mode name, and for a sub mode other than Default "::" and the
// sub-mode name, such as "Sewing::Idle". An id outside the tables shows
// as "???".
std::string getRunModeText(ERunModes runMode, ESYMISubModes subMode);

// The id of a sub-mode name (exact, case-sensitive; the end marker is not
// searched); -1 when there is none.
std::int32_t findSubModeId(const std::string& name);
// The same for run-mode names.
std::int32_t findRunModeId(const std::string& name);

// The single-name conversions of scripts: the id of the name, or false with
// the Error line "RunMode: <name> is not valid RunMode!" ("SubMode: ...
// SubMode!") on the caller's area.
bool convertRunModeName(const std::string& name, std::int32_t& id, TCSI::CTraceArea& area);
bool convertSubModeName(const std::string& name, std::int32_t& id, TCSI::CTraceArea& area);

} // namespace SYMI
