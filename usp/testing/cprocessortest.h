#pragma once

// For tests only: a small element tree the pattern compiler can walk, an
// error manager that records, and an observer that records.

#include "parameters/pari/crwparamset.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/icompiledelement.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/irepeatcondition.h"
#include "usp/testing/usptestsupport.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace USP::test {

class CTestElement : public ICompiledElement {
public:
    CTestElement(std::int32_t type, std::string title, double x = 0.0, double y = 0.0, double ffx = 0.0)
        : m_type(type), m_title(std::move(title)), m_x(x), m_y(y), m_ffx(ffx)
    {
    }

    CTestElement* add(std::unique_ptr<CTestElement> child)
    {
        child->m_parent = this;
        child->m_index = static_cast<std::int32_t>(m_children.size());
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }
    CTestElement* addPattern(const std::string& title) { return add(std::make_unique<CTestElement>(2, title)); }
    CTestElement* addSegment(const std::string& title) { return add(std::make_unique<CTestElement>(3, title)); }
    CTestElement* addAction(double x, double y, double ffx = 0.0)
    {
        return add(std::make_unique<CTestElement>(4, "action", x, y, ffx));
    }
    void setProperty(const PARI::CParameterPtr& p) { m_properties.push_back(p); }
    void setLink(const PARI::CParameterPtr& p, bool state = false)
    {
        (state ? m_stateOutputs : m_controlLinks)[p->getId()] = RcOperandPtr(new CControlLink(p));
    }

    void addRef() override { ++refs; }
    void release() override { --refs; }
    std::int32_t getType() const override { return m_type; }
    std::int32_t getChildCount() const override { return static_cast<std::int32_t>(m_children.size()); }
    ICompiledElement* getChildByNumber(std::int32_t index) const override
    {
        return index >= 0 && index < getChildCount() ? m_children[static_cast<std::size_t>(index)].get() : nullptr;
    }
    ICompiledElement* getParent() const override { return m_parent; }
    std::int32_t getIndexInParent() const override { return m_parent != nullptr ? m_index : -1; }
    void getTitle(std::string& out) const override { out = m_title; }
    PARI::CParameterPtr getProperty(PARI::PARAM_ID id) const override
    {
        for (const PARI::CParameterPtr& p : m_properties) {
            if (p->getId() == id)
                return p;
        }
        return PARI::CParameterPtr();
    }
    PARI::CParameterPtr findProperty(PARI::PARAM_ID id) const override
    {
        PARI::CParameterPtr own = getProperty(id);
        return own || m_parent == nullptr ? own : m_parent->findProperty(id);
    }
    void switchProperty(PARI::PARAM_ID id, bool on) override
    {
        switched.emplace_back(id, on);
        if (PARI::CParameterPtr p = getProperty(id))
            p->setTempBool(on);
    }
    RcOperandPtr getControlLink(PARI::PARAM_ID id) const override { return find(m_controlLinks, id); }
    RcOperandPtr getStateOutput(PARI::PARAM_ID id) const override { return find(m_stateOutputs, id); }
    void collectControlLinkIds(PARI::CParamIdKeySet& ids) const override
    {
        for (const auto& entry : m_controlLinks)
            ids.insert(entry.first);
    }
    void collectStateOutputIds(PARI::CParamIdKeySet& ids) const override
    {
        for (const auto& entry : m_stateOutputs)
            ids.insert(entry.first);
    }
    void clearParameterLayer(std::int32_t, std::int32_t, std::vector<PARI::PARAM_ID>&) override {}
    void copyTempToUser() override {}
    double getX() const override { return m_x; }
    double getY() const override { return m_y; }
    double getFFX() const override { return m_ffx; }
    RcOperandPtr getScalerX() const override { return RcOperandPtr(); }
    RcOperandPtr getScalerY() const override { return RcOperandPtr(); }
    RcOperandPtr getTranslatorX() const override { return RcOperandPtr(); }
    bool getExtremaX(double&, double&) const override { return false; }
    bool runsBackwards() const override { return false; }
    void setPatternStartX(double) override {}
    void setFirstLastAbsoluteX(double, double) override {}
    IRepeatCondition* getRepeatCondition() const override { return nullptr; }
    void stepRepeatCondition() override { ++steps; }
    void onSegmentDone() override {}
    bool needsRepeat() override { return false; }
    void setMachineLinks(const TLinkMap&, const TLinkMap&) override {}
    void setParameterNotifier(IParameterNotifier*) override {}
    void collectControlInputKeys(PARI::CParamIdKeySet&) override {}
    void collectStateOutputKeys(PARI::CParamIdKeySet&) override {}
    bool hasLmsMode() override { return false; }
    bool hasManualMode() override { return false; }
    bool hasStitchCounterMode() override { return stitchCounterMode; }
    bool prepareCombination(std::int32_t) override { return true; }
    bool resetTree(std::int32_t) override { return true; }
    bool rewindTree(std::int32_t) override { return rewindResult; }
    bool hasUserSettings() override { return false; }
    void resetRepeatCounters() override {}

    std::int32_t refs = 0;
    std::int32_t steps = 0;
    bool stitchCounterMode = false;
    bool rewindResult = true;
    std::vector<std::pair<PARI::PARAM_ID, bool>> switched;

private:
    static RcOperandPtr find(const TLinkMap& links, PARI::PARAM_ID id)
    {
        auto it = links.find(id);
        return it != links.end() ? it->second : RcOperandPtr();
    }

    std::int32_t m_type;
    std::string m_title;
    double m_x, m_y, m_ffx;
    CTestElement* m_parent = nullptr;
    std::int32_t m_index = -1;
    std::vector<std::unique_ptr<CTestElement>> m_children;
    std::vector<PARI::CParameterPtr> m_properties;
    TLinkMap m_controlLinks;
    TLinkMap m_stateOutputs;
};

// Records every report as (code, text); warnings have negative codes.
class CRecordingErrorManager : public IErrorManager {
public:
    void doError(USPI::EError code, const char* text) override { reports.emplace_back(code, text); }
    void doError(USPI::EError code, PARI::PARAM_ID, const char* text) override { reports.emplace_back(code, text); }
    void doError(USPI::EError code, PARI::PARAM_ID) override { reports.emplace_back(code, ""); }
    void doError(USPI::EError code, const PARI::RcParamPtrConst&) override { reports.emplace_back(code, ""); }
    void doError(USPI::EError code) override { reports.emplace_back(code, ""); }
    void doWarning(USPI::EWarning code, const char* text) override { reports.emplace_back(-code, text); }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID, const char* text) override { reports.emplace_back(-code, text); }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID) override { reports.emplace_back(-code, ""); }
    void doWarning(USPI::EWarning code, const PARI::RcParamPtrConst&) override { reports.emplace_back(-code, ""); }
    void doWarning(USPI::EWarning code) override { reports.emplace_back(-code, ""); }
    std::string getErrorText(USPI::EError) const override { return ""; }
    IErrorTable* getErrorTable() const override { return nullptr; }
    std::string getWarningText(USPI::EWarning) const override { return ""; }
    void setErrorHandler(USPI::IErrorHandler*) override {}
    void setErrorTable(IErrorTable*) override {}

    std::vector<std::pair<std::int32_t, std::string>> reports;
};

class CRecordingObserver : public USPI::IUniversalSewingProcessorParameterObserver {
public:
    void onChangeRange(PARI::PARAM_ID key) override { events.push_back("range " + std::to_string(key)); }
    void onChangeScope(PARI::PARAM_ID key) override { events.push_back("scope " + std::to_string(key)); }
    void onChangeValue(PARI::PARAM_ID key) override { events.push_back("value " + std::to_string(key)); }
    void onEnterScope(PARI::PARAM_ID key) override { events.push_back("enter " + std::to_string(key)); }
    void onExitScope(PARI::PARAM_ID key) override { events.push_back("exit " + std::to_string(key)); }
    std::vector<std::string> events;
};

// A processor on the built-in machine defaults, with extra control inputs.
class CProcessorTest : public CUspTest {
protected:
    void SetUp() override
    {
        CUspTest::SetUp();
        m_defaults = std::make_unique<CMachineDefaultFactory>();
        m_processor = std::make_unique<CProcessor>(&m_errors, m_defaults.get());
    }
    void TearDown() override
    {
        m_processor.reset();
        m_defaults.reset();
        m_tree.reset();
        CUspTest::TearDown();
    }
    // Replaces the machine's control inputs with the built-in ones plus
    // the given parameters, then sets the processor up.
    void setUpWith(const std::vector<PARI::CParameterPtr>& extra)
    {
        PARI::CRwParamSet inputs, outputs;
        PARI::CParamIdKeySet ids;
        std::vector<PARI::PARAM_ID> list;
        m_defaults->getControlInputIds(ids);
        ids.toVector(list);
        for (const PARI::PARAM_ID id : list) {
            bool replaced = false;
            for (const PARI::CParameterPtr& p : extra)
                replaced = replaced || p->getId() == id;
            if (!replaced)
                inputs.addParameter(m_defaults->getControlInputLink(id)->getParameter().get());
        }
        for (const PARI::CParameterPtr& p : extra)
            inputs.addParameter(p.get());
        list.clear();
        m_defaults->getStateOutputIds(ids);
        ids.toVector(list);
        for (const PARI::PARAM_ID id : list)
            outputs.addParameter(m_defaults->getStateOutputLink(id)->getParameter().get());
        m_defaults->setDefaultLinks(inputs, outputs);
        m_processor->initializeMachineDefaults(false, false, false);
    }
    // A combination of one pattern with one segment of the given actions.
    CTestElement* makeTree(const std::vector<std::pair<double, double>>& actions)
    {
        m_tree = std::make_unique<CTestElement>(1, "C");
        CTestElement* segment = m_tree->addPattern("P")->addSegment("S");
        for (const auto& a : actions)
            segment->addAction(a.first, a.second);
        return m_tree.get();
    }

    CRecordingErrorManager m_errors;
    std::unique_ptr<CMachineDefaultFactory> m_defaults;
    std::unique_ptr<CProcessor> m_processor;
    std::unique_ptr<CTestElement> m_tree;
};

} // namespace USP::test
