#pragma once

// The commands of a regulation run and how they report.

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace TTANG1 {

// Result codes a command fails with.
inline constexpr std::int32_t kUserInterrupt = 2;
inline constexpr std::int32_t kControlTimeout = 3;
inline constexpr std::int32_t kNoGaugeValues = 4;
inline constexpr std::int32_t kInternalError = 5;

class IRegulationResultCb {
public:
    virtual ~IRegulationResultCb() = default;
    virtual void onCmdFailed(std::int32_t code) = 0;
    virtual void onCmdFinished() = 0;
};

// A command of the regulation's list: executed with the regulation as its
// callback, it reports once, success or a failure code.
class IRegulationCmd : public SERI::IComplexType {
public:
    ~IRegulationCmd() override = default;

    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Attaches and detaches the command's message receivers.
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual std::int32_t getCmdType() const { return -1; }
    virtual void start() = 0;

    void execute(IRegulationResultCb* callback);
    void finishFailed(std::int32_t code);
    void finishSuccessful();

private:
    std::uint16_t mObjectId = 0;
    IRegulationResultCb* mCallback = nullptr;
};

// A point of the calibration bound to its steps parameter ("ParamSteps").
class IBasePoint {
public:
    virtual ~IBasePoint() = default;
    // The default layer of the latest published value, 0 without one.
    virtual std::int32_t getSteps();
    virtual double getPointWeight() = 0;
    virtual std::int32_t getMaxSteps();
    virtual std::int32_t getMinSteps();
    virtual double getStepsTolerance() = 0;

    // Looked up by name on every call; -1 (an assertion) for a name the
    // parameter table does not know.
    std::int32_t getParamId();
    const std::string& getParamStepsName() const { return mParamSteps; }

protected:
    std::string mParamSteps;

private:
    std::int32_t mParamId = -1;
};

} // namespace TTANG1
