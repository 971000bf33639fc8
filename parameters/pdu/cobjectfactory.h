#pragma once

#include "trace/seri/ccreatorrecord.h"
#include "trace/seri/icomplextypefactory.h"

#include <vector>

namespace PDU {

// Creates the elements of the correction tables by class name: the pairs
// "KeyValuePair". The names come from stored tables and files, so an
// unknown one is traced and creates nothing; the reader counts it as a
// format error.
class CObjectFactory : public SERI::IComplexTypeFactory {
public:
    static CObjectFactory& getInstance();

    SERI::IComplexType* create(const char* className) override;

private:
    CObjectFactory();

    // Sorted by name.
    std::vector<SERI::CCreatorRecord> mCreators;
};

} // namespace PDU
