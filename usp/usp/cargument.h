#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <memory>
#include <string>

namespace USP {

class CElementVector;

// A named, typed value in the argument map of an edit command. Asking for
// the value of another kind is an assertion report (the line of that
// getter) and answers the kind's neutral value.
class CArgument : public CCountedObject<CArgument> {
public:
    static constexpr CCountSource kCountSource { "cargument", 140, 258, 259, __LINE__ };

    enum EKind : std::int32_t {
        eBool = 1,
        eDouble = 2,
        eLong = 3,
        eString = 4,
        eElement = 5,
        eElementVector = 6,
        eOperand = 7,
        eParameter = 8,
    };

    CArgument(const std::string& name, bool value);
    CArgument(const std::string& name, double value);
    CArgument(const std::string& name, std::int32_t value);
    CArgument(const std::string& name, const std::string& text);
    CArgument(const std::string& name, const char* text);
    CArgument(const std::string& name, AElement* element);
    // An own copy; the elements are shared.
    CArgument(const std::string& name, const CElementVector& elements);
    CArgument(const std::string& name, RcOperandPtr operand);
    CArgument(const std::string& name, PARI::CParameterPtr parameter);
    // Releases the element, operand or parameter; deletes the own vector.
    ~CArgument();
    CArgument(const CArgument&) = delete;
    CArgument& operator=(const CArgument&) = delete;

    const std::string& getName() const { return m_name; }
    EKind getKind() const { return mKind; }

    bool getBool() const;
    double getDouble() const;
    std::int32_t getLong() const;
    const std::string& getString() const;
    RcElementPtr getElement() const;
    // Null for another kind.
    const CElementVector* getElementVector() const;
    RcOperandPtr getOperand() const;
    PARI::CParameterPtr getParameter() const;

private:
    bool isKind(EKind kind, std::int32_t line) const;

    std::string m_name;
    EKind mKind;
    bool mBool = false;
    double mDouble = 0.0;
    std::int32_t mLong = 0;
    std::string mString;
    RcElementPtr mElement;
    std::unique_ptr<CElementVector> mElements;
    RcOperandPtr mOperand;
    PARI::CParameterPtr mParameter;
};

using RcArgumentPtr = MMU::CRcPtr<CArgument>;

} // namespace USP
