#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BTI {
class CMutex;
}

namespace PFE {

class CAttribute;
class CExpressionNamespace;

// A named part of the emulated hardware: a cached double computed from its
// operands, passed on to the expressions that read it. The network is
// loaded from a stored namespace, linked by name and then updated from
// outside through triggerUpdate; every update and every read from outside
// takes the one network lock (recursive, as reads also run inside updates).
class CExpression : public SERI::IComplexType {
public:
    using TAttributes = std::map<std::string, CAttribute*>;
    using TExpressions = std::map<std::string, CExpression*>;

    // Values closer than this count as equal.
    static constexpr double kEqualTolerance = 1e-13;
    static constexpr const char* kSavedValuesKey = "PFE\\Expressions";

    CExpression();
    // Deletes the attributes and the nested expressions.
    ~CExpression() override;
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    // "Attributes", then "Expressions".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The expression's boot step: the base is done at once.
    virtual void initialize(SYMI::CConfirmationTokenPtr token);
    // IO points register themselves first; the base recurses into the
    // nested expressions.
    virtual void registerIOPoints();
    // The point a cloned IO point clones; empty otherwise.
    virtual std::string getCloneOf() const;
    virtual std::string getItemId() const;
    // The operands' initial values first, then this one's, without touching
    // the dirty and changed flags.
    virtual void resetValue();
    // Whether the value is set from outside the network.
    virtual bool isInput() const;
    // Finds the operands by role (useOperand) and reads the attributes.
    virtual void resolveOperands() = 0;
    virtual void bindNamespace(CExpressionNamespace* names);
    virtual void connectOperands();
    virtual void forwardToNested();
    virtual void describeName(SERI::ISerContext& sink);
    // The value from the operands, read through getValue.
    virtual double calculate() = 0;
    virtual void onValueChanged(double value);
    virtual void propagate();
    // A listener that would close a cycle is refused with an Error trace.
    virtual void addListener(CExpression* listener);
    virtual double computeValue();

    // The value, recomputed first when an input upstream may have changed.
    double getValue();
    // This expression's own source changed (an input set, a tick): marks
    // the downstream cone and passes the change on.
    void triggerUpdate();
    // Unknown keys and roles are traced and reported; null then.
    CAttribute* getAttribute(const std::string& key) const;
    CExpression* getOperand(const std::string& role) const;
    // A top-level expression of the bound namespace.
    CExpression* findExpression(const std::string& name) const;
    // The name, and "name.key" for every nested expression, recursively.
    void setName(const std::string& name);
    const std::string& getName() const { return mName; }
    // Under "PFE\Expressions\<name>", value "Value", in the registry store.
    void saveValue();
    // Left unchanged when the store holds no value.
    void loadSavedValue(double& value) const;

    CExpressionNamespace* getNamespace() const { return mNamespace; }
    const std::vector<CExpression*>& getListeners() const { return mListeners; }
    const std::vector<CExpression*>& getOperands() const { return mOperands; }
    TAttributes& getAttributes() { return mAttributes; }
    TExpressions& getExpressions() { return mExpressions; }
    // Building a network in code: the expression takes ownership.
    void addAttribute(const std::string& key, const std::string& type, const std::string& value);
    void addExpression(const std::string& role, CExpression* expression);

    static bool isEqual(double a, double b);
    static BTI::CMutex& networkLock();
    // Calls into the control software (interrupts, encoder positions) wait
    // until the outermost update on this thread has released the network
    // lock, so that a callback may write an IO point again; outside an
    // update the call runs at once.
    static void callAfterUpdate(std::function<void()> call);

protected:
    // The nested expression of the role, appended to the operands.
    CExpression* useOperand(const std::string& role);
    // The same for an operand the class does without: its absence is traced
    // as getOperand traces it, but is no fault of the network.
    CExpression* useOptionalOperand(const std::string& role);
    // The top-level expression of that name, appended to the operands.
    CExpression* useExpression(const std::string& name);
    // The cached value, as it stands.
    double getCachedValue() const { return mValue; }

private:
    // If dirty: clear it and recompute; a different value is stored and
    // marked changed.
    void recomputeIfDirty();
    // This expression and everything that reads it, each once.
    std::vector<CExpression*> downstreamCone();
    // The same, kept until a listener is added anywhere (the network lock
    // held): an update on every emulator tick does not rebuild it.
    std::shared_ptr<const std::vector<CExpression*>> cachedCone();
    bool isDownstream(const CExpression* other);

    std::string mName;
    bool mDirty = true;
    CExpressionNamespace* mNamespace = nullptr;
    std::uint16_t mObjectId = 1;
    double mValue = 0.0;
    bool mChanged = false;
    TAttributes mAttributes;
    std::vector<CExpression*> mListeners;
    std::vector<CExpression*> mOperands;
    TExpressions mExpressions;
    std::shared_ptr<const std::vector<CExpression*>> mCone;
    std::uint64_t mConeGeneration = 0;
};

} // namespace PFE
