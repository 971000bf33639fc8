#pragma once

#include "io/pfe/citem.h"
#include "io/pfe/coutputexpression.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"

#include <atomic>
#include <string>

namespace PFE {

// An item the control panel shows: it announces itself with its
// presentation data and from then on reports every change of its value.
class COutputItem : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender,
                    public CItem,
                    public COutputExpression {
public:
    void resolveOperands() override;
    std::string getItemId() const override { return mItemId; }
    void initialize(SYMI::CConfirmationTokenPtr token) override;
    // Silent until announced.
    void onValueChanged(double value) override;

    bool isAnnounced() const { return mAnnounced.load(); }

private:
    std::string mDescription;
    double mFactor = 1.0;
    std::atomic<bool> mAnnounced { false };
    double mRangeMax = 0.0;
    double mRangeMin = 0.0;
    std::string mUnit;
};

} // namespace PFE
