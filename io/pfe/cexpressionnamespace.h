#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PFE {

class CExpression;

// The stored network: the top-level expressions by name, owned. Loaded once
// from the namespace file, linked, initialised during the boot, then kept
// for the rest of the process.
class CExpressionNamespace : public SERI::IComplexType {
public:
    using TExpressions = std::map<std::string, CExpression*>;
    static constexpr const char* kClassName = "ExpressionNamespace";

    CExpressionNamespace() = default;
    ~CExpressionNamespace() override;
    CExpressionNamespace(const CExpressionNamespace&) = delete;
    CExpressionNamespace& operator=(const CExpressionNamespace&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Reads the namespace from the file (XML by its ending "xml"). A file
    // that does not open or does not read whole is traced as an Error and
    // leaves the network empty; false then.
    virtual bool load(const std::string& fileName, const std::string& folder);
    // Names, binds, connects, resets and registers every expression, one
    // step over all of them before the next; clones register last.
    void link();
    // Lets every output item, then the first input item of its id, announce
    // itself; the step is done when the last reference is released.
    void initialize(SYMI::CConfirmationTokenPtr token);
    // A top-level expression; unknown and cloned names are an Error trace
    // and a fault of the network, null then.
    CExpression* lookup(const std::string& name) const;

    // A fault in what the network file holds (an unknown operand, attribute
    // or name, a wrongly typed attribute): an Error trace, counted against
    // the network being linked on this thread. The file is the user's to
    // edit, so this is never an assertion.
    static void reportFault(const std::string& text);
    // The faults found since the last load, in the order found; a network
    // with faults fails the boot step that initialises it.
    std::uint32_t getFaultCount() const { return static_cast<std::uint32_t>(mFaults.size()); }
    const std::vector<std::string>& getFaults() const { return mFaults; }

    TExpressions& getExpressions() { return mExpressions; }
    // Building a network in code: the namespace takes ownership.
    void add(const std::string& name, CExpression* expression);

private:
    void clear();

    TExpressions mExpressions;
    std::uint16_t mObjectId = 1;
    std::vector<std::string> mFaults;
};

} // namespace PFE
