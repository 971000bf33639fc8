#pragma once

#include <cstdint>

namespace UEPI {

class ICombinedDesign;

// The design model's manager: what the embroidery screens ask of it.
class IUepMGR {
public:
    virtual ~IUepMGR() = default;
    virtual bool unusedQuery(std::int32_t arg) = 0;
    // A new empty combined design owned by the caller; null when memory is exhausted.
    virtual ICombinedDesign* createCombinedDesign() = 0;
    virtual bool unusedTextQuery(const char* text) = 0;
    virtual std::int32_t getFreeStitchCount() = 0;
    virtual std::int32_t getUsedStitchCount() = 0;
    virtual ICombinedDesign* newCombinedDesign() = 0;
    virtual void unusedNotification(std::int32_t arg) = 0;

    // The process-wide manager: a null or a second manager is refused
    // (assertion).
    static void setInstance(IUepMGR* manager);
    static IUepMGR* getInstance();
    // Teardown: deletes the manager and clears the slot.
    static void deleteInstance();
};

} // namespace UEPI
