#pragma once

#include "trace/seri/icomplextypefactory.h"

namespace PFROstra2 {

// Creates the rows of the detection's and the loader's tables by class
// name ("CSensor2Id", "CId2PresserFootFamily"). The names come from stored
// objects: any other one is an Error line naming it, and nothing is made,
// so that the collection drops the element.
class CPFRLocalFactory : public SERI::IComplexTypeFactory {
public:
    // Made on first use and kept.
    static CPFRLocalFactory& getInstance();

    SERI::IComplexType* create(const char* className) override;
};

} // namespace PFROstra2
