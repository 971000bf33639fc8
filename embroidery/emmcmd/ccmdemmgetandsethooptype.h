#pragma once

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/igetebyhooptype.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace EMMCmd {

// Asks the module for the attached hoop; the serial variant stores the
// key of the current hoop definition in the variable on the answer.
template <class Derived> class CCmdEMMGetAndSetHoopType : public CMDI::CTypedCmd<Derived> {
public:
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::string>("HoopType", &Derived::mHoopType),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }

    void doExecute() override
    {
        // The timeout service takes only positive times: below 1 the
        // command fails before the module is asked.
        if (mTimeoutMs < 1) {
            this->trace("Invalid TimeoutMs " + std::to_string(mTimeoutMs), TCSI::eTraceError);
            this->notifyFailed();
            return;
        }
        IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
        mQuery = creator != nullptr ? creator->getHoopTypeQuery() : nullptr;
        if (mQuery == nullptr) {
            this->notifyFailed();
            return;
        }
        mQuery->requestHoopType();
        this->startTimeout(mTimeoutMs);
    }
    void onTimeout() override { this->notifyFailed(); }

    void storeHoopType()
    {
        EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
        CMDI::CCmdSession* session = this->getSession();
        if (hoop == nullptr || session == nullptr)
            return;
        session->getVariableContext(true)->setVariable(mHoopType, hoop->getHoopType());
    }

    std::string mHoopType;
    std::int32_t mTimeoutMs = 0;

protected:
    CCmdEMMGetAndSetHoopType() = default;

    // The query that asked the module, held to its answer: the creator
    // replaces its own with each serial number on the manager's thread.
    std::shared_ptr<IGetEbyHoopType> mQuery;
};

} // namespace EMMCmd
