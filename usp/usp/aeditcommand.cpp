/*
 * Holds what the edit commands share: named arguments, the services they work with and the checks
 * on the selection. The constructor takes the services from the manager, setContext stores the
 * combination and selection as ordinary arguments, and the typed readers fetch them again by name.
 * A missing argument gives a neutral value, so commands can read first and judge later. References
 * are resolved from the combination downwards, with the selected element as the position.
 */
#include "usp/usp/aeditcommand.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iuspmanager.h"

namespace USP {

namespace {
    // Needed as a function because the default selection is initialised before the constructor
    // body gets to test the manager for null.
    IElementFactory* elementFactoryOf(IUspManager* manager)
    {
        return manager != nullptr ? manager->getElementFactory() : nullptr;
    }
} // namespace

AEditCommand::AEditCommand(const std::string& name, IUspManager* manager)
    : mDefaultSelection(elementFactoryOf(manager))
    , mName(name)
    , mManager(manager)
{
    if (manager != nullptr) {
        mElementFactory = manager->getElementFactory();
        mErrorManager = manager->getErrorManager();
        mOperandFactory = manager->getOperandFactory();
    }
}

AEditCommand::~AEditCommand() = default;

RcArgumentPtr AEditCommand::getArgument(const std::string& name) const
{
    auto it = mArguments.find(name);
    return it != mArguments.end() ? it->second : RcArgumentPtr();
}

bool AEditCommand::hasArgument(const std::string& name) const { return mArguments.count(name) != 0; }

void AEditCommand::setArgument(const RcArgumentPtr& argument)
{
    if (!argument)
        return;
    // Filed under the argument's own name, so key and name cannot differ.
    mArguments[argument->getName()] = argument;
}

void AEditCommand::setArguments(const TArgumentMap& arguments)
{
    // Unknown names and null values are skipped; a command's set of arguments never grows here.
    for (const auto& entry : arguments) {
        auto own = mArguments.find(entry.first);
        if (own != mArguments.end() && entry.second)
            own->second = entry.second;
    }
}

void AEditCommand::setContext(const RcElementPtr& combination, const CElementVector& selection)
{
    setElement("Combination", combination.get());
    set("Selection", selection);
}

RcElementPtr AEditCommand::getCombination() const { return argElement("Combination"); }

const CElementVector& AEditCommand::getSelection() const
{
    // This local reference ends with the call, so the vector returned must not be kept once the
    // "Selection" argument is replaced.
    RcArgumentPtr argument = getArgument("Selection");
    const CElementVector* vector = argument ? argument->getElementVector() : nullptr;
    return vector != nullptr ? *vector : mDefaultSelection;
}

bool AEditCommand::argBool(const std::string& name) const
{
    RcArgumentPtr argument = getArgument(name);
    return argument ? argument->getBool() : false;
}

double AEditCommand::argReal(const std::string& name) const
{
    RcArgumentPtr argument = getArgument(name);
    return argument ? argument->getDouble() : 0.0;
}

std::int32_t AEditCommand::argInt(const std::string& name) const
{
    RcArgumentPtr argument = getArgument(name);
    return argument ? argument->getLong() : 0;
}

std::string AEditCommand::argText(const std::string& name) const
{
    RcArgumentPtr argument = getArgument(name);
    return argument ? argument->getString() : std::string();
}

RcElementPtr AEditCommand::argElement(const std::string& name) const
{
    RcArgumentPtr argument = getArgument(name);
    // The kind is tested first, so an argument of another kind gives null and is not asked for an
    // element.
    return argument && argument->getKind() == CArgument::eElement ? argument->getElement() : RcElementPtr();
}

bool AEditCommand::hasKind(const std::string& name, CArgument::EKind kind) const
{
    RcArgumentPtr argument = getArgument(name);
    return argument && argument->getKind() == kind;
}

RcElementPtr AEditCommand::selected() const { return getSelection().getAt(0); }

bool AEditCommand::oneSelectedOfLevel(std::int32_t minLevel, std::int32_t maxLevel) const
{
    if (!getCombination() || !exactlyOneSelected())
        return false;
    // Exactly one is selected here, but the entry itself may still be null, hence the test below.
    RcElementPtr element = selected();
    return element && element->getType() >= minLevel && element->getType() <= maxLevel;
}

void AEditCommand::report(USPI::EError code, const std::string& text) const
{
    if (mErrorManager != nullptr)
        mErrorManager->doError(code, text.c_str());
}

bool AEditCommand::resolveReferencesAt(AElement* element) const
{
    RcElementPtr combination = getCombination();
    if (!combination) {
        TCSI::assertFailed("crcptr", __LINE__);
        return false;
    }
    CElementPointer pointer(combination.get(), false);
    pointer.setElement(combination.get(), element);
    // Both answers are stored before they are combined; a direct && would skip the reverse pass
    // whenever the forward pass fails.
    const bool forward = combination->resolveReferenceInformation(pointer, true, false);
    const bool reverse = combination->resolveReverseReferenceInformation();
    return forward && reverse;
}

void markChanged(AElement* element)
{
    if (element != nullptr)
        element->setPrepared(false);
}

} // namespace USP
