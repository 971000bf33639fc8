#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace EMMCmd {

class CEepromParameter;

// The parameters whose values live in the embroidery module's EEPROM: the
// stored module-parameter list says which and where. A read or write of
// such a parameter becomes a request to the module; the generation
// evaluates the answer and publishes the value as a parameter change. The
// receiver listens only from a request until the waiting command clears
// busy. Busy and the current id are set by the commands' threads and read
// on the receiver's.
class IModuleEepromParameters : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
                                public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                public SERI::IComplexType,
                                public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "EbyModuleEepromParams";

    using TParameters = std::map<std::string, CEepromParameter*>;

    IModuleEepromParameters();
    ~IModuleEepromParameters() override;
    IModuleEepromParameters(const IModuleEepromParameters&) = delete;
    IModuleEepromParameters& operator=(const IModuleEepromParameters&) = delete;

    void onMessage(const EBYI::CMsgEBYReceiveData& message) override { onMsgEBYReceiveData(message); }
    // The generation evaluates the module's answer.
    virtual void onMsgEBYReceiveData(const EBYI::CMsgEBYReceiveData&) {}
    // The generation publishes the correction offsets of the current hoop.
    virtual void publishCorrectionOffsets() {}
    virtual bool loadModuleParameterList() = 0;
    virtual void requestRead(const std::string& address, std::uint32_t length) = 0;
    virtual void requestWriteValue(const std::string& address, std::int32_t value) = 0;
    virtual void requestWriteText(const std::string& address, const std::string& text) = 0;

    // False for a name that is not in the list; otherwise listens and asks
    // the module.
    bool readParameter(const std::string& name);
    bool writeParameter(const std::string& name, std::int32_t value);
    // Clearing it stops listening.
    void setBusy(bool busy);
    bool isBusy() const { return mBusy.load(); }
    std::int32_t getCurrentParameterId() const { return mCurrentParameterId.load(); }
    // The first four bytes, most significant first; 0 for fewer.
    static std::uint32_t readBigEndian32(const std::string& bytes);
    // EBY_MODULE_TIME_STANDBY as power-on time less working time; the
    // stored parameters stay as they are.
    void publishStandbyTime();

    const TParameters& getParameters() const { return mParameters; }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Only list entries; any other class is wrong stored data.
    SERI::IComplexType* create(const char* className) override;

    // None until the module command manager installs one.
    static IModuleEepromParameters* getInstance();
    // Once; a second one is a program error, none keeps the installed one.
    static void setInstance(IModuleEepromParameters* parameters);
    static void removeInstance();

protected:
    // The generation's loading fills it.
    TParameters& parameters() { return mParameters; }

private:
    // The entry's address byte, after the current id is set and the
    // receiver listens; null for a name not in the list.
    const CEepromParameter* beginRequest(const std::string& name, std::string& address);

    std::atomic<std::int32_t> mCurrentParameterId { -1 };
    std::atomic<bool> mBusy { false };
    std::uint16_t mObjectId = 1;
    TParameters mParameters;
};

} // namespace EMMCmd
