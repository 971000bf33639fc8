#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ccommand.h"

#include <cstdint>

namespace USP {

class CSwcCoordDistributorCB;

// A source of stitch commands for the sewing controller: the regular, the
// add-on and the tie-up suppliers. The command supplier holds the active one
// and is its callback; the defaults here answer without one.
class ISwcCommandGenerator {
public:
    virtual ~ISwcCommandGenerator() = default;

    // The generator's own next command; the previous command is dropped. A
    // generator that defines the one-argument form brings this one in with
    // a using-declaration.
    virtual void getNextCommand(RcCommandPtr& out, RcCommandPtr previous);
    virtual void getNextCommand(RcCommandPtr& out) = 0;
    // 0 add-on, 1 regular, 2 tie-up.
    virtual std::int32_t getSupplierKind() const;
    // The commands that replace the prepared ones after a parameter change.
    virtual bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value)
        = 0;
    virtual bool hasStitches() const;
    virtual bool hasMoveCommands() const;
    virtual bool hasFinalCommand() const;
    // Back-stepping has started (the callback's second question).
    virtual void notifyBackSteppingStarted();
    // Regular sewing has started (the callback's third question).
    virtual void notifyRegularSewingStarted();
    virtual void restart();
    virtual void reset() = 0;
    // A change of a bool parameter for the sewing controller to request.
    virtual void requestParameterChange(PARI::PARAM_ID id, bool value);
    // Hands the parameter to the callback; without one it is released.
    virtual void publishParameter(PARI::CParameterPtr parameter);
    // The command the generator continues from; the base keeps nothing.
    virtual void setFinalCommand(RcCommandPtr command);
    virtual void spareHook();
    virtual void addToAccumulatedLength(float length, std::int32_t pattern, std::int32_t segment);

    CSwcCoordDistributorCB* getCoordDistributorCB() const { return mCallback; }
    void setCoordDistributorCB(CSwcCoordDistributorCB* callback) { mCallback = callback; }

private:
    CSwcCoordDistributorCB* mCallback = nullptr;
};

} // namespace USP
