#pragma once

#include "usp/usp/ielementfactory.h"

namespace USP {

// Makes the elements of a tree and the objects of their complex attributes
// by stored class name ("Action", "Segment", "Pattern", "Combination",
// "PatternReference", "ParameterSet", "OperandMap"); any other name gives
// null without a report. Each element it makes keeps it as its factory.
class CElementFactory : public IElementFactory {
public:
    // Neither is owned.
    CElementFactory(IErrorManager* errorManager, IOperandFactory* operandFactory);

    SERI::IComplexType* create(const char* className) override;
    CAction* createAction() override;
    CCombination* createCombination() override;
    CPattern* createPattern() override;
    CPatternReference* createPatternReference() override;
    CSegment* createSegment() override;
    IErrorManager* getErrorManager() const override;
    IOperandFactory* getOperandFactory() const override;

private:
    IErrorManager* mErrorManager;
    IOperandFactory* mOperandFactory;
};

} // namespace USP
