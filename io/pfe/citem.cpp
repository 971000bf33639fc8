/*
 * Reads an item's id and sends its announcement; readItemId must run first, or the announcement
 * carries an empty id. The type number comes from the concrete class.
 */
#include "io/pfe/citem.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/cexpression.h"

namespace PFE {

void CItem::readItemId(CExpression& expression)
{
    if (const CAttribute* attribute = expression.getAttribute("ItemId"))
        mItemId = attribute->getString();
}

void CItem::announce(bool output, const std::string& description, double value, double factor, double rangeMin,
    double rangeMax, const std::string& unit)
{
    send(mItemId, getItemType(), output, description, value, factor, rangeMin, rangeMax, unit);
}

} // namespace PFE
