#pragma once

#include "io/pfei/cmsgpfeiteminitialized.h"

#include <cstdint>
#include <string>

namespace PFE {

class CExpression;

// What the control panel shows or sets: an item with its id, which
// announces itself with CMsgPFEItemInitialized.
class CItem : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender {
public:
    virtual ~CItem() = default;
    // ItemId from the expression's attribute "ItemId".
    virtual void readItemId(CExpression& expression);
    // The item type number of the concrete class.
    virtual std::uint32_t getItemType() const = 0;

    const std::string& getItemIdText() const { return mItemId; }

protected:
    void announce(bool output, const std::string& description, double value, double factor, double rangeMin,
        double rangeMax, const std::string& unit);

    std::string mItemId;
};

} // namespace PFE
