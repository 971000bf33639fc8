#pragma once

#include "parameters/pari/cparameterobserverregistry.h"
#include "swc/swc/iswcoperations.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace SWC {

class COutOperation;
class ISewingController;

namespace generated {
    enum class ESwcOperation : std::uint8_t;
}

// The operation table: makes every input and output operation, binds the
// inputs to parameter ids in its two registries (change requests, changed
// notices) and the outputs to the processor's keys, as the generated table
// says.
class CSwcOperations : public ISwcOperations {
public:
    using ESwcOperation = generated::ESwcOperation;

    explicit CSwcOperations(ISewingController& controller);
    ~CSwcOperations() override;
    CSwcOperations(const CSwcOperations&) = delete;
    CSwcOperations& operator=(const CSwcOperations&) = delete;

    bool readConfiguration() override;
    bool observeParameters(PARI::IParameterSet& set) override;
    bool stopObservingParameters(PARI::IParameterSet& set) override;
    bool releaseFunctionChainSecuring() override;
    bool releaseInsertSecuringStitchesInSingleMode() override;
    bool observeFunctionChainSecuring() override;
    bool observeInsertSecuringStitchesInSingleMode() override;
    void observeVSRInsertSecuringStitches(bool on) override;
    void observeTieUpStitches(bool on) override;
    void enableParameterReception(bool on) override;
    void deliverParameterChange(PARI::CParameterPtr parameter) override;
    void deliverParameterIncrement(PARI::CParameterPtr parameter) override;
    void applyLengthControlMode(std::int32_t mode) override;
    CInOperation* getInOperation(ESwcAdapterOperation which) override;
    CInOperation* getAllowedNeedleBarRangeInput() override;

    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
    void onCLExitScope(PARI::PARAM_ID key) override;
    void onSOChangeRange(PARI::PARAM_ID key) override;
    void onSOChangeScope(PARI::PARAM_ID key) override;
    void onSOChangeValue(PARI::PARAM_ID key) override;
    void onSOEnterScope(PARI::PARAM_ID key) override;
    void onSOExitScope(PARI::PARAM_ID key) override;

    // A second operation for a bound key is a fault of the table: traced,
    // an assertion report, the first binding stays.
    bool addOutOperation(PARI::PARAM_ID key, COutOperation* operation);

    // Null for an operation of the other kind.
    CInOperation* getInOperation(ESwcOperation which) const;
    COutOperation* getOutOperation(ESwcOperation which) const;
    // The key's output operation, the plain one for an unbound key.
    COutOperation* getOutOperationOf(PARI::PARAM_ID key) const;
    PARI::CParameterObserverRegistry& getChangeRequests() { return *mChangeRequests; }
    PARI::CParameterObserverRegistry& getChangedNotices() { return *mChangedNotices; }

    // Whether every bound name and id agrees with the parameter
    // definitions; each one that does not is traced.
    static bool checkTable();

private:
    template <class Notice> void dispatch(PARI::PARAM_ID key, Notice notice);
    CInOperation* plainInput() const;

    ISewingController& mController;
    std::unique_ptr<PARI::CParameterObserverRegistry> mChangeRequests;
    std::unique_ptr<PARI::CParameterObserverRegistry> mChangedNotices;
    // In construction order, indexed as the generated enumeration.
    std::vector<std::unique_ptr<CInOperation>> mInOperations;
    std::vector<std::unique_ptr<COutOperation>> mOutOperations;
    std::map<PARI::PARAM_ID, COutOperation*> mOutputs;
};

} // namespace SWC
