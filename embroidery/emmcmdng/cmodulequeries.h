#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebymodulesensorsactivestate.h"
#include "embroidery/emmcmd/ccmdemmsenddatawaitacknowledge.h"
#include "embroidery/emmcmd/ccmdemmsenddatawaitresponse.h"
#include "embroidery/emmcmdng/cmodulerequestcmd.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <string>

namespace EMMCmdNG {

// The version text of a version answer: the letter, six digit characters and
// the XOR of the bytes before it give "V" d1 d2 "." d3 d4 "." d5 d6; none
// for another letter or a wrong check byte.
bool readVersionAnswer(const std::string& answer, char letter, std::string& version);

// Publishes "EBY_MODULE_APPLICATIONVERSION".
void publishModuleVersion(
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& sender, const std::string& version);

// Error code 0 after a good answer, unless 0 is the last one published.
void clearModuleErrorCode(EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender& sender);

// The module's firmware version ("I" answered by "i", or "O" by "o" for the
// extended one) into "EBY_MODULE_APPLICATIONVERSION"; "V00.00.00" when the
// answer is wrong or missing, so that no stale version survives.
template <class Derived, char Request>
class CFirmwareVersionQuery : public CModuleRequestCmd<Derived>,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr std::int32_t kTimeoutMs = 250;
    static constexpr const char* kUnknownVersion = "V00.00.00";

    void doExecute() override { this->request(std::string(1, Request), 8, kTimeoutMs); }
    void evaluate(const std::string& answer)
    {
        std::string version;
        const bool read = readVersionAnswer(answer, static_cast<char>(Request + ('a' - 'A')), version);
        publishModuleVersion(*this, read ? version : kUnknownVersion);
        this->finish(read);
    }
    void onNoAnswer()
    {
        this->detachFromChannel();
        publishModuleVersion(*this, kUnknownVersion);
        this->notifyFailed();
    }
};

class CCmdEMMGetFirmwareVersion : public CFirmwareVersionQuery<CCmdEMMGetFirmwareVersion, 'I'> {
public:
    ZEL_COMMAND(CCmdEMMGetFirmwareVersion)
};

class CCmdEMMGetFirmwareVersionExtended : public CFirmwareVersionQuery<CCmdEMMGetFirmwareVersionExtended, 'O'> {
public:
    ZEL_COMMAND(CCmdEMMGetFirmwareVersionExtended)
};

// Succeeds when the module answers "J" with "j"; the two bytes after it
// are not used.
class CCmdEMMGetErrorCode : public CModuleRequestCmd<CCmdEMMGetErrorCode> {
public:
    ZEL_COMMAND(CCmdEMMGetErrorCode)

    void doExecute() override { request("J", 3, 250); }
    void evaluate(const std::string& answer) { finish(!answer.empty() && answer[0] == 'j'); }
};

// The module position: "V" gives current X, then "W" current Y, both
// within one 500 ms budget; without an answer "V" goes once more, then
// error code 4.
class CCmdEMMGetModulePosition : public CModuleRequestCmd<CCmdEMMGetModulePosition>,
                                 public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
public:
    ZEL_COMMAND(CCmdEMMGetModulePosition)

    static constexpr std::int32_t kTimeoutMs = 500;

    void doExecute() override;
    void evaluate(const std::string& answer);
    void onNoAnswer();

private:
    bool mRetried = false;
};

// Whether the module is calibrated (bits 1 and 2 of the first status
// byte), told to the condition item EmbroideryModuleCalibrated when it
// changed.
class CCmdEMMGetAndSetModuleSensorsState
    : public CModuleRequestCmd<CCmdEMMGetAndSetModuleSensorsState>,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
public:
    ZEL_COMMAND(CCmdEMMGetAndSetModuleSensorsState)

    static constexpr std::int32_t kCalibratedItem = 9;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdEMMGetAndSetModuleSensorsState::mTimeoutMs));
    }

    void doExecute() override { request("S", 3, mTimeoutMs); }
    void evaluate(const std::string& answer);

    std::int32_t mTimeoutMs = 250;
};

// The X and Y axis sensors (bits 3 and 4 of the second status byte),
// published for the calibration permission.
class CCmdEMMGetModuleSensorsActiveState
    : public CModuleRequestCmd<CCmdEMMGetModuleSensorsActiveState>,
      public EBYI::CMsgEBYModuleSensorsActiveState::CMsgEBYModuleSensorsActiveStateSender,
      public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
public:
    ZEL_COMMAND(CCmdEMMGetModuleSensorsActiveState)

    void doExecute() override { request("S", 3, 250); }
    void evaluate(const std::string& answer);
};

// The generic send-and-wait commands on this generation's link, under
// their base class names.
class CCmdEMMSendDataWaitAcknowledgeNG : public CModuleRequestCmd<CCmdEMMSendDataWaitAcknowledgeNG,
                                             EMMCmd::CCmdEMMSendDataWaitAcknowledge<CCmdEMMSendDataWaitAcknowledgeNG>> {
public:
    void doExecute() override { request(mDataToSend, 1, mTimeoutMs); }
    void evaluate(const std::string& answer) { finish(!answer.empty() && answer[0] == 0x06); }
};

class CCmdEMMSendDataWaitResponseNG : public CModuleRequestCmd<CCmdEMMSendDataWaitResponseNG,
                                          EMMCmd::CCmdEMMSendDataWaitResponse<CCmdEMMSendDataWaitResponseNG>> {
public:
    void doExecute() override { request(mDataToSend, static_cast<std::int32_t>(mResponse.size()), mTimeoutMs); }
    void evaluate(const std::string& answer) { finish(answer == mResponse); }
};

} // namespace EMMCmdNG
