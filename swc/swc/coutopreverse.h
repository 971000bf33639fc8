#pragma once

#include "swc/swc/coutoperation.h"

namespace SWC {

// The reverse, back-stepping and securing outputs: they switch the reverse
// functions, make the worker recompute the current stitch and drive the
// securing chain from the processor's state.

// Keeps the permanent reverse and its iteration on the screen only while
// the processor allows reverse sewing.
class COutOpPermanentReverseY : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;
    void onSOChangeValue(PARI::PARAM_ID key) override { stateChanged(key); }
    void onSOEnterScope(PARI::PARAM_ID key) override { stateChanged(key); }
    void onSOExitScope(PARI::PARAM_ID key) override;

private:
    void stateChanged(PARI::PARAM_ID key);
    void publishIteration(const PARI::CParameterPtr& reverse);
    void hideBoth();
};

class COutOpTemporaryReverseYIsNotAllowed : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeRange(PARI::PARAM_ID key) override { COutOperation::onSOChangeValue(key); }
    void onSOChangeScope(PARI::PARAM_ID key) override { COutOperation::onSOChangeValue(key); }
    void onSOChangeValue(PARI::PARAM_ID key) override { follow(key); }
    void onSOEnterScope(PARI::PARAM_ID key) override { follow(key); }
    void onSOExitScope(PARI::PARAM_ID key) override;

private:
    void follow(PARI::PARAM_ID key);
};

class COutOpTieUpStrategy : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeValue(PARI::PARAM_ID key) override { pass(key); }
    void onSOEnterScope(PARI::PARAM_ID key) override { pass(key); }
    void onSOExitScope(PARI::PARAM_ID key) override;

private:
    void pass(PARI::PARAM_ID key);
};

class COutOpInsertSecuringStitchesInSingleMode : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    static bool patternHasSecuring();
};

// The end of the processor's part of a securing chain.
class COutOpFunctionChainIsActive : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
};

class COutOpInsertVSRSecuringStitches : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    void apply(PARI::PARAM_ID key);
};

class COutOpTemporaryReverseSewing : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;

protected:
    bool step(PARI::PARAM_ID key) override;
};

// Back-stepping goes to the processor's command supplier.
class COutOpBackStepping : public COutOpWithStep {
public:
    using COutOpWithStep::COutOpWithStep;
    void onCLEnterScope(PARI::PARAM_ID key) override;

protected:
    bool step(PARI::PARAM_ID key) override;
};

} // namespace SWC
