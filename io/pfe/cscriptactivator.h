#pragma once

#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CMDI {
class CCmdExecuter;
}

namespace IOPI {
class IDigitalInput;
}

namespace PFE {

// Runs a command script when a digital input takes a given value: each
// activation polls its point every 200 ms and starts its script on each
// change of the point's value to the configured one. The activator is also
// the factory of its activations.
class CScriptActivator : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "PFE_ScriptActivator";

    // An activation's chart: idle (initial), observingIOPoint (200 ms). It
    // runs on the framework thread of the OS thread that builds it.
    class CScriptActivation : public OMReactive, public SERI::IComplexType {
    public:
        static constexpr const char* kClassName = "PFE_ScriptActivation";
        static constexpr unsigned kPollingMs = 200;

        CScriptActivation();
        ~CScriptActivation() override;

        const char* getClassName() const override { return kClassName; }
        // "PointId", "Value", "ScriptName".
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }

        // Any thread: post the start and the stop event.
        void start();
        void stop();

        void setPointId(const std::string& pointId) { mPointId = pointId; }
        void setValue(std::uint32_t value) { mValue = value; }
        void setScriptName(const std::string& name) { mScriptName = name; }
        bool isObserving() const;
        bool hasPoint() const { return mPoint != nullptr; }
        bool hasExecuter() const { return mExecuter != nullptr; }
        std::int32_t getLastValue() const { return mLastValue; }

    private:
        struct Chart;

        void startObserving();
        void poll();

        std::string mPointId;
        std::uint32_t mValue = 0;
        std::string mScriptName;
        std::int32_t mLastValue = 0;
        IOPI::IDigitalInput* mPoint = nullptr;
        CMDI::CCmdExecuter* mExecuter = nullptr;
        std::uint16_t mObjectId = 0;

        OMChartPtr<Chart> mChart;
    };

    using TActivations = std::vector<CScriptActivation*>;

    CScriptActivator() = default;
    ~CScriptActivator() override;
    CScriptActivator(const CScriptActivator&) = delete;
    CScriptActivator& operator=(const CScriptActivator&) = delete;

    const char* getClassName() const override { return kClassName; }
    // "ScriptActivations", each item an "Element".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // A new activation for "PFE_ScriptActivation"; anything else is refused.
    SERI::IComplexType* create(const char* className) override;

    TActivations& getActivations() { return mActivations; }

private:
    TActivations mActivations;
    std::uint16_t mObjectId = 0;
};

} // namespace PFE
