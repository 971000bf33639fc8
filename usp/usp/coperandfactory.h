#pragma once

#include "usp/usp/ioperandfactory.h"

namespace USP {

// Makes element pointers, control links and the operand operations by
// their stored class names. Every operand it makes (not an element
// pointer, which is no operand) knows it as its operand factory; machine
// control links also get the machine default factory.
class COperandFactory : public IOperandFactory {
public:
    // Not owned.
    explicit COperandFactory(IMachineDefaultFactory* machineDefaults);

    // A new object with no references, or null. A name that matches no
    // class is a fault of the program (an assertion report), or, while a
    // stored tree is read (CStoredTreeScope), an Error line.
    SERI::IComplexType* create(const char* className) override;
};

} // namespace USP
