#pragma once

#include "persistence/plai/iinstanceupdateoperator.h"
#include "usp/usp/cpropertystream.h"

#include <cstdint>

namespace USP {

// Resets one setting in every stored property stream the persistence
// manager hands it.
class CResetSingleSetting : public PLAI::IInstanceUpdateOperator {
public:
    explicit CResetSingleSetting(std::int32_t setting);

    SERI::IComplexType* getTarget() override { return &mStream; }
    SERI::IComplexType* getResult() override { return &mStream; }
    // The stream's answer: false when its image cannot be read back.
    bool apply() override;

    std::int32_t getSetting() const { return mSetting; }
    CPropertyStream& getStream() { return mStream; }

private:
    std::int32_t mSetting;
    CPropertyStream mStream;
};

} // namespace USP
