#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"

#include <memory>

namespace PARI {
class CParamSetPacker;
class CRwParamSet;
} // namespace PARI

namespace PFROstra2 {

// Publishes a foot or family set completed by the defaults
// "ZEL_PFT_0_DEFAULT": loaded at the first use and held; a default set that
// cannot be loaded is dropped and tried again at the next use.
class CFootSetPublisher {
public:
    static constexpr const char* kDefaultSet = "ZEL_PFT_0_DEFAULT";

    CFootSetPublisher();
    ~CFootSetPublisher();
    CFootSetPublisher(const CFootSetPublisher&) = delete;
    CFootSetPublisher& operator=(const CFootSetPublisher&) = delete;

    // Every member of the set and every default it lacks, through the
    // sender; each member the defaults lack is traced.
    void publish(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& through, const PARI::CRwParamSet& set);

    bool hasDefaults() const { return mDefaults != nullptr; }

private:
    std::unique_ptr<PARI::CParamSetPacker> mDefaults;
};

} // namespace PFROstra2
