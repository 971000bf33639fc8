/*
 * Holds one process-wide flag behind a float interface, created on first use.
 */
#include "ui/uiceby/cmodeldesignpositioningscalelocked.h"

namespace UICEby {

CModelDesignPositioningScaleLocked* CModelDesignPositioningScaleLocked::getInstance()
{
    static CModelDesignPositioningScaleLocked* instance = [] {
        auto* model = new CModelDesignPositioningScaleLocked();
        // This reference is not given back, so the model outlives its users.
        model->addRef();
        return model;
    }();
    return instance;
}

void CModelDesignPositioningScaleLocked::setValue(float value)
{
    // Any positive number locks: 0.5 reads back as 1.
    mLocked = value > 0.0F;
    // Listeners hear of each call, even if the flag stays the same.
    notifyListeners();
}

} // namespace UICEby
