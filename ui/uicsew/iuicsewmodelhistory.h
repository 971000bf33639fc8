#pragma once

#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"

#include <cstdint>
#include <vector>

namespace UICSew {

// What the sewing control asks of the history of sewn patterns; the
// history model derives from it.
class IUICSewModelHistory {
public:
    virtual ~IUICSewModelHistory() = default;
    // Ends the control's hold; a shared model drops its reference instead.
    virtual void dispose() { delete this; }
    struct CDispose {
        void operator()(IUICSewModelHistory* history) const
        {
            if (history != nullptr)
                history->dispose();
        }
    };
    // The entry was sewn: it becomes the newest item.
    virtual void addEntry(const PCC::CCatalogNodePtr& entry) = 0;
    // Finds the item of the entry by its ZEL_PERSISTENT_OBJECT_ID.
    virtual void locateEntry(const PCC::CCatalogNodePtr& entry) = 0;
    // The located item's stored stitch settings are applied, once.
    virtual void applyStoredSettingsOnce() = 0;
    // With a value only items whose property equals it are listed; without
    // one the filter on that id goes.
    virtual void setPropertyFilter(const PARI::CParameterPtr& filter) = 0;
    virtual void setCapacity(std::int32_t count) = 0;
    // The parameters whose change makes the next stop a new history item.
    virtual std::vector<std::int32_t> getHistoryRelevantIds() = 0;
};

} // namespace UICSew
