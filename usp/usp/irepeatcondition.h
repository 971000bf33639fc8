#pragma once

// Repeat conditions: the counted rules that decide whether an element of a
// stitch pattern is sewn again, and the names their operations go by.
//
// | thing                  | replaced name           | name used        | why                                      |
// |------------------------|-------------------------|------------------|------------------------------------------|
// | does the rule hold     | isRepeating             | isFulfilled      | the conditions' own names; the command   |
// |                        |                         |                  | iterator asks isFulfilled                |
// | hold with a look-ahead | isRepeatingWithOffset   | isFulfilledAfter | as above                                 |
// | back to the start      | restart                 | reset            | as above                                 |
// | state text             | traceState              | trace            | as above                                 |
// | one repetition sewn    | advance(value)          | step()           | as above; same slot and computation      |
// | what the condition     | a 32-bit tag            | its name text    | as above                                 |
// | keeps                  |                         |                  |                                          |
// | element needs another  |                         | needsRepeat      | a condition is present and not fulfilled |
// | repetition             |                         |                  |                                          |

#include "usp/usp/ccountedobject.h"

#include "frame/mmu/crcptr.h"

#include <string>

namespace USP {

class IRepeatCondition;

using RcRepeatConditionPtr = MMU::CRcPtr<IRepeatCondition>;

// The interface the advanced elements hold their repeat conditions by. The
// condition keeps its state in the linked parameters (their Temp layer), so
// that every observer of a parameter sees it; its name serves diagnostics.
class IRepeatCondition : public CCountedObject<IRepeatCondition> {
public:
    // The last line: a condition destroyed while it is referenced.
    static constexpr CCountSource kCountSource { "usp/irepeatcondition", 49, 68, 69, __LINE__ };

    explicit IRepeatCondition(std::string name)
        : m_name(std::move(name))
    {
    }
    virtual ~IRepeatCondition();
    IRepeatCondition(const IRepeatCondition&) = delete;
    IRepeatCondition& operator=(const IRepeatCondition&) = delete;

    // Only the compared condition keeps a flag.
    virtual bool getFlag() const;
    virtual bool isFulfilled() = 0;
    // The compared condition with the measured difference increased by
    // extra; false for the others.
    virtual bool isFulfilledAfter(double extra);
    virtual void reset() = 0;
    virtual void setFlag(bool value);
    // No visible effect in any condition.
    virtual void trace() = 0;
    // One repetition is sewn; when true the element publishes its repeat
    // remainder.
    virtual bool step() = 0;

    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
};

} // namespace USP
