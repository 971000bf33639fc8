#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/uspi/iuspduallayeredcommand.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessorParameterObserver;
}

namespace USP {

// The command supplier as the processor facade sees it: the road by which
// every stitch leaves the processor. Counted commands taken by value are
// released by the callee.
class IUspCommandSupplier {
public:
    virtual ~IUspCommandSupplier() = default;

    virtual bool selectSewingPosition() = 0;
    virtual bool takeTieUpRemainder(double& first, double& second) = 0;
    virtual void refreshCommandList() = 0;
    // The next command after the caller's previous one, which the supplier
    // neither keeps nor releases.
    virtual USPI::RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(USPI::RcUspDualLayeredCommandPtr& previous)
        = 0;
    virtual bool getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr& first, USPI::RcUspDualLayeredCommandPtr& second,
        bool firstFlag, USPI::RcUspDualLayeredCommandPtr& start, PARI::PARAM_ID parameterId, bool value)
        = 0;
    virtual void setBackSteppingFromParameter(PARI::PARAM_ID id) = 0;
    virtual void selectTieUpStitches(PARI::CParameterPtr parameter) = 0;
    virtual void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) = 0;
    virtual void registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer) = 0;
    virtual void prepareCommandList(std::int32_t pattern, bool activate) = 0;
    // The number of stitches the regular supplier keeps for back-stepping;
    // a negative count is ignored.
    virtual void setHistoryCapacity(std::int32_t count) = 0;
    virtual bool resyncRegularSupplier() = 0;
    virtual bool onParameterChanged(USPI::RcUspDualLayeredCommandPtr commandK,
        USPI::RcUspDualLayeredCommandPtr commandS, PARI::CParameterPtr parameter)
        = 0;
    virtual void supplierNoOperation(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
    virtual void startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr commandK) = 0;
    virtual void startTieUpStitches(std::int32_t arg, USPI::RcUspDualLayeredCommandPtr command) = 0;
    virtual void passToRegularStrategy(std::int32_t arg) = 0;
    virtual bool setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr command) = 0;
    virtual void setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment) = 0;
    virtual bool activateStoredGenerator() = 0;
    virtual void returnToRegularGenerator(bool keep) = 0;
    virtual void activateAddOnStitches() = 0;
    virtual void activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr command) = 0;

    // What the sewing controller asks of the supply while it sews.
    // The active generator's kind (0 add-on, 1 regular, 2 tie-up); 0
    // without one.
    virtual std::int32_t queryCommandSupplier() const = 0;
    virtual void setCommandSupplierFlag(std::int32_t value) = 0;
    virtual std::int32_t getCommandSupplierFlag() const = 0;
};

} // namespace USP
