#pragma once

#include "usp/usp/aeditcommand.h"

#include <string>

namespace USP {

// The named arguments of one edit command, one per name, ordered by name.
class CArgumentList {
public:
    CArgumentList() = default;

    // Replaces an argument of the same name; a null argument is ignored.
    void addArgument(const RcArgumentPtr& argument);
    template <class T> CArgumentList& add(const std::string& name, T value)
    {
        addArgument(RcArgumentPtr(new CArgument(name, value)));
        return *this;
    }
    // Null when the list holds none of the name.
    RcArgumentPtr getArgument(const std::string& name) const;
    // Each name held takes the other list's argument of that name (null
    // where the other has none).
    void takeValuesFrom(const CArgumentList& other);

    const TArgumentMap& getMap() const { return mArguments; }
    bool empty() const { return mArguments.empty(); }

private:
    TArgumentMap mArguments;
};

} // namespace USP
