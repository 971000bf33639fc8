#pragma once

#include "ui/uici/cuiconfirmationtoken.h"

#include <vector>

class OMThread;

namespace UICI {

class CUIThingContainer;

// A part of the UI with a life cycle. Each step goes to the thing and, by
// default, on to its children in the order they were added; a step that
// takes time carries a token whose last release ends it.
class IUIThing {
public:
    IUIThing() = default;
    // Terminates the children (it does not delete them).
    virtual ~IUIThing();
    IUIThing(const IUIThing&) = delete;
    IUIThing& operator=(const IUIThing&) = delete;

    // True when every child returned true.
    virtual bool create();
    virtual void deinitialize(CUIConfirmationTokenPtr token);
    virtual void initialize(CUIConfirmationTokenPtr token);
    virtual bool readConfiguration();
    virtual bool resolveRelations();
    virtual void terminate();

    // Made on first use.
    CUIThingContainer& getContainer();

private:
    CUIThingContainer* mContainer = nullptr;
};

// A thing with a statechart on a framework thread.
class IUIBehavior : public IUIThing {
public:
    // Binds the statechart to the thread and starts it.
    virtual bool startBehavior(OMThread* thread);
    virtual void start();
};

// The children of a thing, in insertion order; the behaviours among them
// in a second list. It does not own them.
class CUIThingContainer : public IUIBehavior {
public:
    // A null thing or one already present is reported and not added.
    void addThing(IUIThing* thing);

    // Every child is called, even after a false.
    bool create() override;
    bool readConfiguration() override;
    bool resolveRelations() override;
    // Each child gets its own reference to the token.
    void initialize(CUIConfirmationTokenPtr token) override;
    void deinitialize(CUIConfirmationTokenPtr token) override;
    // Terminates every child, then forgets them.
    void terminate() override;
    bool startBehavior(OMThread* thread) override;
    void start() override;

    const std::vector<IUIThing*>& getThings() const { return mThings; }
    const std::vector<IUIBehavior*>& getBehaviors() const { return mBehaviors; }

private:
    std::vector<IUIThing*> mThings;
    std::vector<IUIBehavior*> mBehaviors;
};

} // namespace UICI
