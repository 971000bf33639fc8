#pragma once

#include "usp/usp/cargument.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/celementvector.h"
#include "usp/uspi/usperrors.h"

#include <cstdint>
#include <map>
#include <string>

namespace USP {

class AEditCommand;
class IElementFactory;
class IErrorManager;
class IOperandFactory;
class IUspManager;

// The arguments of an edit command by exact name.
using TArgumentMap = std::map<std::string, RcArgumentPtr>;
using RcEditCommandPtr = MMU::CRcPtr<AEditCommand>;

// One undoable change of a combination's tree. A command gets every input
// as a named argument, keeps what its undo needs as further arguments and
// reports each refusal to the error manager. The tree editor applies fresh
// clones; the prototypes in the factory are never applied.
class AEditCommand : public CCountedObject<AEditCommand> {
public:
    static constexpr CCountSource kCountSource { "aeditcommand", __LINE__, __LINE__, __LINE__, __LINE__ };

    // The services come from the composition root (none without one).
    AEditCommand(const std::string& name, IUspManager* manager);
    virtual ~AEditCommand();
    AEditCommand(const AEditCommand&) = delete;
    AEditCommand& operator=(const AEditCommand&) = delete;

    virtual bool apply() = 0;
    virtual bool canApply() = 0;
    virtual bool canUndo() = 0;
    // A new command of the class with its default arguments and this one's
    // context.
    virtual RcEditCommandPtr clone() const = 0;
    virtual bool undo() = 0;
    virtual bool checkState() = 0;

    const std::string& getName() const { return mName; }
    RcArgumentPtr getArgument(const std::string& name) const;
    bool hasArgument(const std::string& name) const;
    // Replaces an argument of the same name.
    void setArgument(const RcArgumentPtr& argument);
    // Only names the command declares are taken.
    void setArguments(const TArgumentMap& arguments);
    const TArgumentMap& getArguments() const { return mArguments; }
    // "Combination" and a copy of the selection as "Selection".
    void setContext(const RcElementPtr& combination, const CElementVector& selection);
    // Null without the argument.
    RcElementPtr getCombination() const;
    // The default selection without the argument.
    const CElementVector& getSelection() const;

    void setElementFactory(IElementFactory* factory) { mElementFactory = factory; }
    void setErrorManager(IErrorManager* errors) { mErrorManager = errors; }
    void setOperandFactory(IOperandFactory* factory) { mOperandFactory = factory; }
    IElementFactory* getElementFactory() const { return mElementFactory; }
    IErrorManager* getErrorManager() const { return mErrorManager; }
    IOperandFactory* getOperandFactory() const { return mOperandFactory; }
    IUspManager* getManager() const { return mManager; }

protected:
    template <class T> void set(const std::string& name, const T& value) { setArgument(new CArgument(name, value)); }
    void setElement(const std::string& name, AElement* element) { setArgument(new CArgument(name, element)); }
    // The value of a declared argument; the kind's neutral value when it is
    // missing.
    bool argBool(const std::string& name) const;
    double argReal(const std::string& name) const;
    std::int32_t argInt(const std::string& name) const;
    std::string argText(const std::string& name) const;
    RcElementPtr argElement(const std::string& name) const;
    // Whether the argument exists and is of the kind.
    bool hasKind(const std::string& name, CArgument::EKind kind) const;

    // The first selected element, or null.
    RcElementPtr selected() const;
    bool exactlyOneSelected() const { return getSelection().size() == 1; }
    // A combination, exactly one selected element, and its level within
    // [minLevel, maxLevel].
    bool oneSelectedOfLevel(std::int32_t minLevel, std::int32_t maxLevel) const;
    // Nothing without an error manager.
    void report(USPI::EError code, const std::string& text) const;
    // The selected position: resolves the references at the element
    // (against "Combination"), then the reverse references; both answers.
    bool resolveReferencesAt(AElement* element) const;

    template <class T> RcEditCommandPtr cloneAs() const
    {
        RcEditCommandPtr copy(new T(getManager()));
        copy->setContext(getCombination(), getSelection());
        return copy;
    }

private:
    TArgumentMap mArguments;
    CElementVector mDefaultSelection;
    std::string mName;
    IElementFactory* mElementFactory = nullptr;
    IErrorManager* mErrorManager = nullptr;
    IOperandFactory* mOperandFactory = nullptr;
    IUspManager* mManager;
};

// The base of the command classes: the standard clone (a new command of
// the class with its default arguments and this one's context), canApply
// as checkState and canUndo as canApply. T names itself by kName.
template <class T> class TEditCommand : public AEditCommand {
public:
    explicit TEditCommand(IUspManager* manager)
        : AEditCommand(T::kName, manager)
    {
    }
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    RcEditCommandPtr clone() const override { return cloneAs<T>(); }
};

// Marks the element as not prepared, so that its next preparation runs in
// full; nothing for null.
void markChanged(AElement* element);

} // namespace USP
