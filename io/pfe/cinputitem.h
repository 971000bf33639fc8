#pragma once

#include "io/pfe/cinputexpression.h"
#include "io/pfe/citem.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"

namespace PFE {

// An item the control panel sets: it subscribes for its id when initialised
// and takes each new value of the panel.
class CInputItem : public CItem,
                   public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                   public CInputExpression {
public:
    void resolveOperands() override;
    std::string getItemId() const override { return mItemId; }
    // Subscribes, announces itself as input (no value, ranges or texts)
    // and is done.
    void initialize(SYMI::CConfirmationTokenPtr token) override;
    void onChangeItemValue(const std::string& itemId, double value) override;
};

} // namespace PFE
