#pragma once

#include "persistence/pcc/ichildnodevalidator.h"

#include <initializer_list>
#include <string>

namespace SDD {

// Every file shows; new names get no extension. The base of the filters
// that go by the name's ending.
class CFSFileFilter : public PCC::IChildNodeValidator {
public:
    std::string getDefaultExtension() const override { return {}; }
    bool accept(const std::string& fileName, const PCC::CCatalogFolder* owner) const override;

protected:
    // Whether the name ends with one of them, letter case aside.
    static bool endsWithOneOf(const std::string& fileName, std::initializer_list<const char*> extensions);
};

// Stitch patterns.
class CFSSewFileFilter : public CFSFileFilter {
public:
    std::string getDefaultExtension() const override { return ".usd"; }
    bool accept(const std::string& fileName, const PCC::CCatalogFolder* owner) const override;
};

// Embroidery designs of every format the machine reads.
class CFSEbyFileFilter : public CFSFileFilter {
public:
    std::string getDefaultExtension() const override { return ".exp"; }
    bool accept(const std::string& fileName, const PCC::CCatalogFolder* owner) const override;
};

// Patterns and stitch files from outside the machine.
class CFSExternalSewFileFilter : public CFSFileFilter {
public:
    std::string getDefaultExtension() const override { return ".usd"; }
    bool accept(const std::string& fileName, const PCC::CCatalogFolder* owner) const override;
};

} // namespace SDD
