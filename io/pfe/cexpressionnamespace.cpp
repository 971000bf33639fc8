/*
 * Owns the top-level expressions of a network by name, loads them from a file and links them into
 * a working whole. load or add fills the map; link then names, binds, connects and resets the
 * expressions and registers their IO points, in that order. While link runs, faults reported on
 * its thread are collected in mFaults as well as traced. initialize passes the boot step to
 * outputs and their matching inputs.
 */
#include "io/pfe/cexpressionnamespace.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "io/pfe/cexpression.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/pfetrace.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/isercontext.h"

namespace PFE {

namespace {
    // The network whose link runs on this thread; its faults are counted.
    thread_local const CExpressionNamespace* tLinking = nullptr;
} // namespace

CExpressionNamespace::~CExpressionNamespace() { clear(); }

// Deletes the expressions, so pointers obtained earlier through lookup are no longer valid.
void CExpressionNamespace::clear()
{
    for (auto& entry : mExpressions)
        delete entry.second;
    mExpressions.clear();
}

void CExpressionNamespace::describe(SERI::ISerContext& sink)
{
    SERI::CComplexMap<TExpressions> expressions("Expressions", &CExpressionFactory::getInstance(), &mExpressions);
    sink.addCollection(expressions);
}

bool CExpressionNamespace::load(const std::string& fileName, const std::string& folder)
{
    clear();
    mFaults.clear();
    SERI::CTextFileInput input(fileName, folder);
    if (input.getState() != SERI::IStreamer::eGood) {
        traceText(TCSI::eTraceError, "the expression network " + folder + "\\" + fileName + " cannot be opened");
        return false;
    }
    input.streamObject(*this);
    if (input.getState() != SERI::IStreamer::eGood) {
        // Half a network is no network: nothing of it is kept.
        clear();
        traceText(TCSI::eTraceError,
            "the expression network " + folder + "\\" + fileName + " cannot be read; the emulator runs without it");
        return false;
    }
    return true;
}

void CExpressionNamespace::add(const std::string& name, CExpression* expression)
{
    auto [it, added] = mExpressions.emplace(name, expression);
    if (!added) {
        // The namespace owns its entries, so one replaced under the same name is deleted here.
        delete it->second;
        it->second = expression;
    }
}

void CExpressionNamespace::link()
{
    BTI::CScopedLock guard(CExpression::networkLock());
    // Remembered and put back at the end, so a link nested in another returns fault counting to
    // the outer network.
    const CExpressionNamespace* const outer = tLinking;
    tLinking = this;
    // Names come first because traces and saved-value keys are built from them during binding.
    for (auto& entry : mExpressions)
        entry.second->setName(entry.first);
    for (auto& entry : mExpressions)
        entry.second->bindNamespace(this);
    // The order decides which link of a cycle is lost: if a and b read each other and a comes
    // first, b is refused its operand a.
    for (auto& entry : mExpressions)
        entry.second->connectOperands();
    // Needs the connected network, as the reset recurses through operands and relies on cycles
    // being gone.
    for (auto& entry : mExpressions)
        entry.second->resetValue();
    // Clones wait for the second pass, so the top-level points they refer to have had their turn
    // to register.
    for (auto& entry : mExpressions)
        if (entry.second->getCloneOf().empty())
            entry.second->registerIOPoints();
    for (auto& entry : mExpressions)
        if (!entry.second->getCloneOf().empty())
            entry.second->registerIOPoints();
    tLinking = outer;
}

void CExpressionNamespace::reportFault(const std::string& text)
{
    traceText(TCSI::eTraceError, text);
    // Outside a link there is no network to charge, and the fault is only traced.
    if (tLinking != nullptr)
        const_cast<CExpressionNamespace*>(tLinking)->mFaults.push_back(text);
}

void CExpressionNamespace::initialize(SYMI::CConfirmationTokenPtr token)
{
    for (auto& entry : mExpressions) {
        CExpression* output = entry.second;
        const std::string itemId = output->getItemId();
        if (itemId.empty() || output->isInput())
            continue;
        output->initialize(token);
        // Each output is followed by the first input in map order with the same item id; the break
        // leaves further inputs of that id out.
        for (auto& candidate : mExpressions) {
            if (candidate.second->isInput() && candidate.second->getItemId() == itemId) {
                candidate.second->initialize(token);
                break;
            }
        }
    }
    token.reset();
}

CExpression* CExpressionNamespace::lookup(const std::string& name) const
{
    const auto it = mExpressions.find(name);
    if (it == mExpressions.end() || it->second == nullptr) {
        reportFault("unknown expression '" + name + "' requested!");
        return nullptr;
    }
    // A clone exists in the map but may not serve as an operand, so it is reported and answered
    // with null like a missing name.
    if (!it->second->getCloneOf().empty()) {
        reportFault("you must not use cloned expression '" + name + "' !");
        return nullptr;
    }
    return it->second;
}

} // namespace PFE
