#pragma once

// The base of the pattern editors and the helper each editor owns: access
// to the combination being edited by index, the stitch manager's edit
// commands by name, the segment rebuilds, the machine's coordinate limits
// and the two long-stitch editors. Runs on its caller's thread.

#include "parameters/pari/cparameter.h"
#include "usp/usp/cswceditorlongstitch.h"
#include "usp/usp/ioperand.h"

#include <cstdint>

namespace PARI {
class CRwParamSet;
}

namespace USP {

class CArgumentList;
class CElementVector;
class CProcessor;
class CSwcCombinationSupplier;
class IElementFactory;
class IElementTreeEditor;
class IStitchManager;
class IUspManager;

class CSwcEditorHelper {
public:
    CSwcEditorHelper(IElementFactory* factory, IElementTreeEditor* editor, CProcessor* parameters);
    virtual ~CSwcEditorHelper();
    CSwcEditorHelper(const CSwcEditorHelper&) = delete;
    CSwcEditorHelper& operator=(const CSwcEditorHelper&) = delete;

    virtual bool removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    virtual bool rebuildThreeStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount);
    virtual PARI::CParameterPtr getElementParameter(const AElement* element, PARI::PARAM_ID id) const;
    virtual bool matchChildrenToSourceActions(const RcElementPtr& segment);
    virtual bool selectIndexedElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    virtual bool removeElementBySelection(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    virtual bool selectElements(const RcElementPtr& first, const RcElementPtr& last);

    // From SEW_MACHINE_RANGE_X and SEW_MACHINE_RANGE_Y, else ±4.5 and ±5.0.
    void readLimits();
    // The processor's machine parameter, else the published one; null
    // without either.
    PARI::CParameterPtr getMachineParameter(PARI::PARAM_ID id) const;
    double getSmallestX() const { return mSmallestX; }
    double getSmallestY() const { return mSmallestY; }
    double getLargestX() const { return mLargestX; }
    double getLargestY() const { return mLargestY; }

    RcElementPtr getCombination() const;
    RcElementPtr getPattern(std::int32_t pattern) const;
    RcElementPtr getSegment(std::int32_t pattern, std::int32_t segment) const;
    RcElementPtr getAction(std::int32_t pattern, std::int32_t segment, std::int32_t action) const;
    // A new action (0, 0) with the properties into the segment at the
    // position, through the edit command.
    bool addElement(std::int32_t pattern, std::int32_t segment, std::int32_t action, const PARI::CRwParamSet* properties,
        bool insertBetween);
    bool removeElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    bool setActionPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action, double x, double y);

    bool mergeLongStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX);
    bool markSkippedStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX);
    void selectLongstitchEditor(bool classicWanted);
    CSwcEditorLongstitchClassic* getCurrentLongstitchEditor() const { return mCurrentLongstitch; }

    // The pattern's extrema and the limits before an elongation, and its
    // recomputation after.
    void preparePattern(const RcElementPtr& pattern);
    void finishPattern(const RcElementPtr& pattern);
    // The segment's children become copies of its source actions with the
    // fabric feed folded into X; X sums into offsetX.
    bool restoreSourceStitches(const RcElementPtr& segment, double& offsetX);
    // The segment check after every elongation.
    bool splitTwoStitches(const RcElementPtr& segment);
    bool rebuildTripleStitches(const RcElementPtr& segment, const PARI::CParameterPtr& tripleStitch);
    static bool isThreeStitchCase(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount);
    // Degrees from +Y towards -X.
    static double getDirection(double x, double y);

    // The source actions of a segment; saved from its children the first
    // time they are asked for.
    static const CElementVector* sourceActionsOf(const RcElementPtr& segment);
    RcElementPtr getCurrentElement() const { return mCurrentElement; }
    // The X of the current element, by which the integer repeat moves a
    // segment's last stitch; 0 without one.
    double getReferenceX() const;
    void setCurrentElement(RcElementPtr element) { mCurrentElement = std::move(element); }
    IElementTreeEditor* getEditor() const { return mEditor; }
    IElementFactory* getElementFactory() const { return mFactory; }
    CProcessor* getParameterAccess() const { return mParameters; }

    // The pattern and segment index of a segment in the combination.
    bool indexesOf(const AElement* segment, std::int32_t& pattern, std::int32_t& index) const;
    // The stitch at the index becomes count pieces of the step (X, Y): it
    // takes the step itself and count - 1 new stitches with its properties
    // follow it, made by the edit commands.
    bool splitIntoPieces(const RcElementPtr& segment, std::int32_t index, std::int32_t count, double x, double y);

protected:
    bool apply(const char* command, const CArgumentList& arguments, bool flag);

private:
    double mSmallestX = -100.0;
    double mSmallestY = -100.0;
    double mLargestX = 100.0;
    double mLargestY = 100.0;
    RcElementPtr mCurrentElement;
    CSwcEditorLongstitchClassic* mCurrentLongstitch;
    CSwcEditorLongstitchClassic mClassic;
    CSwcEditorLongstitchSmart mSmart;
    IElementFactory* mFactory;
    IElementTreeEditor* mEditor;
    CProcessor* mParameters;
};

class CSwcEditor {
public:
    CSwcEditor(CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root);
    virtual ~CSwcEditor();
    CSwcEditor(const CSwcEditor&) = delete;
    CSwcEditor& operator=(const CSwcEditor&) = delete;

    virtual bool execute(std::int32_t pattern, bool flag);
    virtual bool applyPatternOffsetChange(
        PARI::CParameterPtr& changed, bool& countChanged, std::int32_t& leading, std::int32_t& trailing);
    virtual bool execute2(std::int32_t first, std::int32_t second);
    virtual bool execute1(std::int32_t first);
    virtual bool executeAll();

    CSwcEditorHelper& getHelper() { return *mHelper; }

protected:
    CSwcCombinationSupplier* mSupplier;
    CSwcEditorHelper* mHelper;
    IStitchManager* mStitchManager;
};

} // namespace USP
