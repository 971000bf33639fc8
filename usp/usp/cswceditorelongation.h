#pragma once

// The elongation editors: by a real factor with the satin columns
// re-spaced to a density (one factor, or one for X and one for Y), and by
// a whole number of repeats of every stitch.

#include "usp/usp/cswceditor.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>

namespace USP {

class CSwcEditorElongator {
public:
    // A density below this is sewn as it.
    static constexpr double kSmallestDensity = 0.05;

    explicit CSwcEditorElongator(CSwcEditorHelper* helper)
        : mHelper(helper)
    {
    }
    virtual ~CSwcEditorElongator() = default;
    CSwcEditorElongator(const CSwcEditorElongator&) = delete;
    CSwcEditorElongator& operator=(const CSwcEditorElongator&) = delete;

    virtual bool elongatePattern(const RcElementPtr& pattern, std::int32_t index) = 0;

    static double limitDensity(double density);

protected:
    bool restoreSourceStitches(const RcElementPtr& segment);
    // The satin column rebuilt at the density over the Y factor; the X
    // factor widens it.
    bool elongateAccordingSatinStyle(const RcElementPtr& pattern, const RcElementPtr& segment, double factorX,
        double factorY, double density, double offsetX, bool hasFactor);
    bool elongateByStitchDivision(const RcElementPtr& segment, double factor, double offsetX);
    // The steps shared by both forms; the forms differ in their factors.
    bool elongate(const RcElementPtr& pattern, bool twoDimensions);

    CSwcEditorHelper* mHelper;
};

class CSwcEditorElongationOneDimension : public CSwcEditorElongator {
public:
    using CSwcEditorElongator::CSwcEditorElongator;
    bool elongatePattern(const RcElementPtr& pattern, std::int32_t) override { return elongate(pattern, false); }
};

class CSwcEditorElongationTwoDimension : public CSwcEditorElongator {
public:
    using CSwcEditorElongator::CSwcEditorElongator;
    bool elongatePattern(const RcElementPtr& pattern, std::int32_t) override { return elongate(pattern, true); }
};

class CSwcEditorElongationAndDensity : public CSwcEditor, public ISwcElongationEditor {
public:
    CSwcEditorElongationAndDensity(CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root);

    // Negative pattern: every pattern; force also takes marked patterns.
    bool execute(std::int32_t pattern, bool force) override;

private:
    CSwcEditorElongationOneDimension mOneDimension;
    CSwcEditorElongationTwoDimension mTwoDimension;
    CSwcEditorElongator* mCurrent;
};

class CSwcEditorElongationByIntegerOnly : public CSwcEditor, public ISwcElongationEditor {
public:
    using CSwcEditor::CSwcEditor;

    bool executeAll() override;
    bool execute(std::int32_t, bool) override { return executeAll(); }
    bool isPatternElongated(const RcElementPtr& pattern, std::int32_t index) const;
    bool isSegmentElongated(const RcElementPtr& pattern, std::int32_t index) const;

private:
    bool elongate(const RcElementPtr& pattern, std::int32_t index, std::int32_t factor);
    // Each stitch after the first sewn F times; the pieces' Y sum to the
    // stitch's, so the segment ends where its source ends.
    bool repeatStitches(const RcElementPtr& segment, std::int32_t factor);
    bool repeatSatin(const RcElementPtr& segment, std::int32_t factor);
};

} // namespace USP
