#pragma once

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "swc/swc/cinoperation.h"

namespace SWC {

class CSwcFunctionChainFootControllerBackKick;

// The securing, tie-up and function-chain inputs. The chains are the
// controller's, made before its operation table: an operation that gets
// none asserts at construction and does nothing later.

class CInOpActionTemporaryImmediatelyInsertSecuringStitches : public CInOperation {
public:
    using CInOperation::CInOperation;
    void execute() override;
};

// Securing on demand: at once where the needle stands, else through the
// securing chain.
class CInOpInsertSecuringStitchesInSingleMode : public CInOperation {
public:
    explicit CInOpInsertSecuringStitchesInSingleMode(ISewingController& controller);
    void onParameterChanged(PARI::CParameterPtr parameter) override;

private:
    CSwcFunctionChainSecuring* mChain;
};

class CInOpFunctionChainSecuring : public CInOperation,
                                   public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender {
public:
    explicit CInOpFunctionChainSecuring(ISewingController& controller);
    void execute() override;

private:
    CSwcFunctionChainSecuring* mChain;
};

class CInOpFunctionChainPatternTemporaryBreakAtEnd
    : public CInOperation,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender {
public:
    explicit CInOpFunctionChainPatternTemporaryBreakAtEnd(ISewingController& controller);
    void execute() override;

private:
    CSwcFunctionChainSecuring* mChain;
};

class CInOpFunctionChainFootControllerBackKick : public CInOperation,
                                                 public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender {
public:
    explicit CInOpFunctionChainFootControllerBackKick(ISewingController& controller);
    void execute() override;

private:
    CSwcFunctionChainFootControllerBackKick* mChain;
};

class CInOpInsertSecuringStitchesOnThreadCutterStarted : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpTieUpStitchesEnabled : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

// Releases tie-up stitches. The notice it publishes itself comes back
// through its own registration and is not taken as a new request.
class CInOpInsertTieUpStitches : public CInOperation,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr parameter) override;

private:
    // The notice it published last until it comes back; its copy shares
    // the value object, which tells it from any other notice.
    PARI::CParameterPtr mOwnNotice;
};

} // namespace SWC
