#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace EMMCmdNG {

// The module EEPROM parameters of the next module generation: "L" reads,
// "E" writes, and the per-hoop-group correction offsets, which the module
// keeps for four hoop groups at once.
class CModuleEepromParameters : public EMMCmd::IModuleEepromParameters,
                                public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
public:
    // One group's correction codes; several hoop names share one.
    struct SGroup {
        std::uint8_t mCodeX = 0;
        std::uint8_t mCodeY = 0;
        std::int32_t mGroup = 0;
    };

    CModuleEepromParameters();

    void onMsgEBYReceiveData(const EBYI::CMsgEBYReceiveData& message) override;
    void publishCorrectionOffsets() override;
    bool loadModuleParameterList() override;
    void requestRead(const std::string& address, std::uint32_t length) override;
    void requestWriteValue(const std::string& address, std::int32_t value) override;
    void requestWriteText(const std::string& address, const std::string& text) override;

    // Bit 0 valid, bit 1 negative, bits 2-7 the magnitude; outside -63..63
    // the invalid code 0.
    static std::uint8_t encodeOffset(std::int32_t offset);
    // None for an invalid code.
    static std::optional<std::int32_t> decodeOffset(std::uint8_t code);
    // The group of a hoop name; none for a name outside the table.
    SGroup* findGroup(const std::string& hoopName);
    const std::array<SGroup, 4>& getGroups() const { return mGroups; }
    std::int32_t getRequestId() const { return mRequestId.load(); }

private:
    // The current hoop's group; none without a hoop or a known name.
    SGroup* currentGroup();
    void sendRequest(const std::string& frame, std::int32_t responseSize);
    void evaluateData(const std::string& answer);
    void evaluateStatus(const std::string& answer);
    void publishInt(std::int32_t id, std::int32_t value);
    void publishText(std::int32_t id, const std::string& text);

    std::atomic<std::int32_t> mRequestId { -1 };
    std::array<SGroup, 4> mGroups {};
    std::map<std::string, SGroup*> mGroupOfHoop;
};

} // namespace EMMCmdNG
