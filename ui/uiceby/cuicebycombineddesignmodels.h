/*
 * Supplies the embroidery screens with their texts, values, swatches and button states, and the
 * buttons with the actions they run. CViewModels gathers these objects behind public pointers and
 * implements IUICEbyDocumentModels, through which the document refreshes them after a change.
 * Texts such as the design's size are pushed in with setText(), while values such as the selected
 * index are computed when a screen asks for them. A user's choice travels the other way, through
 * setValue() of a selector or mode model, or through doAction() of an action. The models are
 * reference counted, so code that keeps one beyond a call has to hold its own reference.
 */
#pragma once

// The document's models and actions that the embroidery screens bind. None
// stores what it shows: each reads the document on every call, and the
// document tells them in its fixed refresh sequence. Each keeps a plain
// pointer to the document, which outlives them. UI thread.

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/iuicebydocumentmodels.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>

namespace UIF {
// Only pointers to this class appear below, so the declaration is enough here. Code that calls
// into a swatch has to include its full header.
class CUIFColorBitmapProvider;
}

namespace UICEby {

class CTextInPlace;

// A presentation model with a text of at most size - 1 characters.
class CUICEbyCombinedDesign::CTextModel : public UIF::CUIFPresentationModel {
public:
    // The size counts one place more than the text may use: with 50, a brand of 200 characters is
    // kept as its first 49.
    explicit CTextModel(std::size_t size);
    ~CTextModel() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    // Cut to the size, then the listeners are told.
    void setText(const std::string& text);
    // Returns a reference to the member, so a later setText() changes what the caller sees. Copy
    // the string to keep the older text.
    const std::string& getText() const { return mText; }

private:
    // Unsigned, so size - 1 would wrap to a huge limit for a size of 0. The inline constructors
    // below pass 20, 32 or 50.
    std::size_t mSize;
    std::string mText;
    CTextInPlace* mProvider = nullptr;
};

// Keeps at most 19 characters. A box from 0 to 999 reads "100 mm", so the document's coordinates
// are tenths of a millimetre.
class CUICEbyCombinedDesign::CModelDesignWidth : public CTextModel {
public:
    CModelDesignWidth()
        : CTextModel(20)
    {
    }
};

class CUICEbyCombinedDesign::CModelDesignHeight : public CTextModel {
public:
    CModelDesignHeight()
        : CTextModel(20)
    {
    }
};

// Both sides in one text, such as "100x50 mm", which is why it gets more room than the single
// width and height.
class CUICEbyCombinedDesign::CModelDesignExtent : public CTextModel {
public:
    CModelDesignExtent()
        : CTextModel(32)
    {
    }
};

// The same box in inches with one decimal: 100 mm / 25.4 is 3.94 and 50 mm / 25.4 is 1.97, which
// gives "3.9x2.0 inch".
class CUICEbyCombinedDesign::CModelDesignExtentInch : public CTextModel {
public:
    CModelDesignExtentInch()
        : CTextModel(32)
    {
    }
};

// Whole minutes, such as "17 min."; a document without designs reads "< 1 min." instead of showing
// a zero.
class CUICEbyCombinedDesign::CModelStitchingTime : public CTextModel {
public:
    CModelStitchingTime()
        : CTextModel(20)
    {
    }
};

// Cut to 49 characters here, whereas the rows of the stop-layer list show brand and code in full.
class CUICEbyCombinedDesign::CModelCurrentStopLayerThreadCode : public CTextModel {
public:
    CModelCurrentStopLayerThreadCode()
        : CTextModel(50)
    {
    }
};

// The brand text of the current layer; a cut layer publishes the cutting
// tool it needs, any other layer withdraws it.
class CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand : public CTextModel {
public:
    explicit CModelCurrentStopLayerThreadBrand(CUICEbyCombinedDesign* document);
    // For a layer with the brand "Cut 3" the published tool is 3, and for a plain layer it is 0.
    // Running it again while the value stays 0 announces nothing, so it can be part of every
    // refresh.
    void refresh();
    // Withdraws a published cutting tool (the sub-application stops).
    void withdrawCuttingTool();

private:
    void publishCuttingTool(std::int32_t tool);

    CUICEbyCombinedDesign* mDocument;
    // Both senders are members, so they live exactly as long as the model that announces through
    // them.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChangedSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeSender;
};

// The selected design's index (-1 none), with "%d" of index + 1 as text.
class CUICEbyCombinedDesign::CModelDesignSelector : public UIF::CUIFValueModel {
public:
    // Visible while the selection is a lettering design.
    class CModelIsLetteringDesign : public UIF::CUIFPresentationModel {
    public:
        explicit CModelIsLetteringDesign(CUICEbyCombinedDesign* document)
            : mDocument(document)
        {
        }
        bool isVisible() override;

    private:
        CUICEbyCombinedDesign* mDocument;
    };

    explicit CModelDesignSelector(CUICEbyCombinedDesign* document);
    ~CModelDesignSelector() override;
    float getValue() override;
    // -1 is a real value of this model, so the range has to start below zero. In an empty document
    // getMax() is -1 as well, and the range shrinks to that single value.
    float getMin() override { return -1.0F; }
    float getMax() override;
    void setValue(float value) override;
    bool isSelected() override;
    // False with one design and true with two: a selector is shown only when there is something to
    // choose between.
    bool isVisible() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    // The text is handed in, while the index is read on request. After a change of selection both
    // have to be brought up to date: index 1 goes with the text "2".
    void refreshText(const std::string& text);
    // Hands out the plain pointer without adding a reference. A caller that keeps the model has to
    // call addRef() itself.
    CModelIsLetteringDesign* getIsLetteringDesignModel() const { return mLettering; }

private:
    CUICEbyCombinedDesign* mDocument;
    std::string mText;
    CTextInPlace* mProvider = nullptr;
    CModelIsLetteringDesign* mLettering = nullptr;
};

// The current stop layer; its rows are the layers of the document.
class CUICEbyCombinedDesign::CModelStopLayerSelector : public UIF::CUIFValueModel {
public:
    // One row of the stop-layer list.
    class CModelColor : public UIF::CUIFValueModel {
    public:
        // The index is fixed for the life of the row and may lie beyond the layers. Such a row
        // still answers: its value is 0, and its text and bitmap providers are null.
        CModelColor(CUICEbyCombinedDesign* document, std::int32_t index);
        ~CModelColor() override;
        float getValue() override;
        float getMax() override { return 9.0F; }
        bool isSelected() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // The layer's number counted from one: the row with index 0 is labelled "1".
        UIF::IUIFTextProvider* getLabelProvider() override;
        // In the detailed display the text has two lines, each led by five blanks: the brand, then
        // the code and the minutes, as in "1234 / 1 min.". It is null when the layer does not
        // exist, so callers check before reading.
        UIF::IUIFTextProvider* getTextProvider() override;
        // Recolours both texts of the widget to stay readable on the layer's colour: black on a
        // bright one, white otherwise. It has to run before the widget is painted, since it
        // changes the descriptors the painting uses.
        void beforeDraw(UIF::CUIFWidget* widget) override;
        std::int32_t getIndex() const { return mIndex; }
        // The detailed row's minutes of the layer's stitches.
        static std::int32_t layerMinutes(std::int32_t stitches);

    private:
        CUICEbyCombinedDesign* mDocument;
        std::int32_t mIndex;
        std::string mLabel;
        std::string mText;
        CTextInPlace* mLabelProvider = nullptr;
        CTextInPlace* mTextProvider = nullptr;
        UIF::CUIFColorBitmapProvider* mSwatch = nullptr;
    };

    // 1 while the current layer's colour is bright.
    class CModelBrightColor : public UIF::CUIFValueModel {
    public:
        explicit CModelBrightColor(CUICEbyCombinedDesign* document);
        // The border runs between 0x969696, which gives 0, and 0x979696, which gives 1. The rows
        // switch their text colour at the same two values, so a change of the rule has to keep
        // both in step.
        float getValue() override;
        float getMax() override { return 1.0F; }

    private:
        CUICEbyCombinedDesign* mDocument;
    };

    // The current layer's kind.
    class CModelStopLayerType : public UIF::CUIFValueModel {
    public:
        explicit CModelStopLayerType(CUICEbyCombinedDesign* document);
        float getValue() override;
        float getMax() override { return 100.0F; }

    private:
        CUICEbyCombinedDesign* mDocument;
    };

    explicit CModelStopLayerSelector(CUICEbyCombinedDesign* document);
    ~CModelStopLayerSelector() override;
    float getValue() override;
    float getMax() override;
    // In stop-layer mode, choosing a layer also moves the current stitch to that layer's first
    // stitch, whether the choice goes forwards or backwards.
    void setValue(float value) override;
    // Returns a row even for an index without a layer, so the result can be used without a null
    // test; it is the row's providers that may be null. The caller takes its own reference for as
    // long as it uses the row.
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    // Current layer and count, both counted from one, as in "2/2". The detailed display shows just
    // the current number, "2".
    UIF::IUIFTextProvider* getTextProvider() override;
    // The text is made again on the next request; then the type model, the
    // bright-colour model and the selector are told.
    void reset();
    // Repeated calls return the same object with its reference count still at 1, so the call gives
    // the caller no reference.
    CModelBrightColor* getBrightColorModel();
    CModelStopLayerType* getStopLayerTypeModel();

private:
    CUICEbyCombinedDesign* mDocument;
    std::string mText;
    CTextInPlace* mProvider = nullptr;
    CModelBrightColor* mBright = nullptr;
    CModelStopLayerType* mType = nullptr;
};

// The swatch of the current layer's thread, 28 x 28 with a black border.
class CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor : public UIF::CUIFPresentationModel {
public:
    explicit CModelCurrentStopLayerThreadColor(CUICEbyCombinedDesign* document);
    ~CModelCurrentStopLayerThreadColor() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    void refresh();

private:
    CUICEbyCombinedDesign* mDocument;
    UIF::CUIFColorBitmapProvider* mSwatch = nullptr;
};

// 1 in stop-layer mode; its text is the number of stop layers.
class CUICEbyCombinedDesign::CModelStopLayerMode : public UIF::CUIFValueModel {
public:
    explicit CModelStopLayerMode(CUICEbyCombinedDesign* document);
    ~CModelStopLayerMode() override;
    float getValue() override;
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    bool isSelected() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    // The text depends on the number of layers and not on the mode, so it has to be refreshed
    // whenever layers come or go. Cloning a one-layer design gives "2", and undoing that gives "1"
    // again.
    void refreshText();

private:
    CUICEbyCombinedDesign* mDocument;
    std::string mText;
    CTextInPlace* mProvider = nullptr;
};

// An on/off switch in the form of a value from 0 to 1, like CModelStopLayerMode but without a text
// of its own.
class CUICEbyCombinedDesign::CModelHoopPosMode : public UIF::CUIFValueModel {
public:
    explicit CModelHoopPosMode(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    float getValue() override;
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    bool isSelected() override;

private:
    CUICEbyCombinedDesign* mDocument;
};

// The presentation models that answer one question of the document.
class CUICEbyCombinedDesign::CModelCanDeleteSelectedDesign : public UIF::CUIFPresentationModel {
public:
    explicit CModelCanDeleteSelectedDesign(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    bool isEnabled() override;
    // Visibility repeats the enabled answer, so a button bound to this model disappears instead of
    // being greyed out. A change to isEnabled() changes both.
    bool isVisible() override { return isEnabled(); }

private:
    CUICEbyCombinedDesign* mDocument;
};

class CUICEbyCombinedDesign::CModelCanCloneSelectedDesign : public UIF::CUIFPresentationModel {
public:
    explicit CModelCanCloneSelectedDesign(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    bool isEnabled() override;
    bool isVisible() override { return isEnabled(); }

private:
    CUICEbyCombinedDesign* mDocument;
};

class CUICEbyCombinedDesign::CModelHasMultipleStopLayers : public UIF::CUIFPresentationModel {
public:
    explicit CModelHasMultipleStopLayers(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    bool isEnabled() override;
    bool isVisible() override { return isEnabled(); }

private:
    CUICEbyCombinedDesign* mDocument;
};

// Overrides isVisible() alone, so isEnabled() keeps the base class's answer. It depends on a
// design being present, not on one being selected.
class CUICEbyCombinedDesign::CModelHasDesign : public UIF::CUIFPresentationModel {
public:
    explicit CModelHasDesign(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    bool isVisible() override;

private:
    CUICEbyCombinedDesign* mDocument;
};

// Selected while the selection carries a transformation; told only when
// that changes.
class CUICEbyCombinedDesign::CModelSelectedDesignChanged : public UIF::CUIFPresentationModel, public IUIEbyDesignCB {
public:
    explicit CModelSelectedDesignChanged(CUICEbyCombinedDesign* document);
    ~CModelSelectedDesignChanged() override;
    bool isSelected() override { return mTransformed; }
    // Works out whether the selection is transformed and compares that with mTransformed. The
    // first shift of a plain design tells the listeners once; a second shift leaves the state true
    // and tells nobody.
    void onDesignChanged(bool restartRedraw, int reason) override;

private:
    CUICEbyCombinedDesign* mDocument;
    // Kept because a change can be detected only against the earlier state. isSelected() returns
    // it directly and is therefore as fresh as the last update.
    bool mTransformed = false;
};

// How many commands can be undone (redone); -1 without undo control.
class CUICEbyCombinedDesign::CModelUndoCounter : public UIF::CUIFValueModel {
public:
    explicit CModelUndoCounter(CUndoRedoControl* control);
    ~CModelUndoCounter() override;
    float getValue() override;
    // The count is a whole number carried in a float. The threshold puts -1 and 0 on the disabled
    // side and 1 or more on the enabled side without testing floats for equality.
    bool isEnabled() override { return getValue() > 0.9F; }

private:
    CUndoRedoControl* mControl;
};

class CUICEbyCombinedDesign::CModelRedoCounter : public UIF::CUIFValueModel {
public:
    explicit CModelRedoCounter(CUndoRedoControl* control);
    ~CModelRedoCounter() override;
    float getValue() override;
    bool isEnabled() override { return getValue() > 0.9F; }

private:
    CUndoRedoControl* mControl;
};

// 1 when the selection can be grouped (ungrouped); -1 without document.
class CUICEbyCombinedDesign::CModelGroup : public UIF::CUIFValueModel {
public:
    explicit CModelGroup(CUICEbyCombinedDesign* document);
    ~CModelGroup() override;
    // Grouping needs a partner. With two designs the answer is 1 when none is selected (all are
    // joined) or the first is selected (joined with the next), and 0 when the last is selected. A
    // single design gives 0.
    float getValue() override;
    bool isEnabled() override { return getValue() > 0.9F; }

private:
    CUICEbyCombinedDesign* mDocument;
};

class CUICEbyCombinedDesign::CModelUngroup : public UIF::CUIFValueModel {
public:
    explicit CModelUngroup(CUICEbyCombinedDesign* document);
    ~CModelUngroup() override;
    // A design that is just one cut layer gives 0, as there is nothing to take apart.
    float getValue() override;
    bool isEnabled() override { return getValue() > 0.9F; }

private:
    CUICEbyCombinedDesign* mDocument;
};

// What a button of the document does on release.
#define UICEBY_DOCUMENT_ACTION(name)                                                                                  \
    class CUICEbyCombinedDesign::name : public UICI::IUIAction {                                                    \
    public:                                                                                                           \
        explicit name(CUICEbyCombinedDesign* document)                                                                \
            : mDocument(document)                                                                                     \
        {                                                                                                             \
        }                                                                                                             \
        void doAction(UICI::CUIConfirmationTokenPtr token) override;                                                 \
                                                                                                                      \
    private:                                                                                                          \
        CUICEbyCombinedDesign* mDocument;                                                                             \
    }

// Each use defines a class with its constructor and leaves doAction() to be defined elsewhere. The
// macro ends without a semicolon, so the line supplies it. CUICEbyCombinedDesign has to declare
// the nested class first, or the definition does not compile.
UICEBY_DOCUMENT_ACTION(CActionCloneSelectedDesign);
UICEBY_DOCUMENT_ACTION(CActionDeleteSelectedDesign);
UICEBY_DOCUMENT_ACTION(CActionGroupSelectedDesign);
UICEBY_DOCUMENT_ACTION(CActionUngroupSelectedDesign);
// Up means later in the design order: the design at index 0 moves to index 1.
// CActionMoveDownSelectedDesign is the reverse.
UICEBY_DOCUMENT_ACTION(CActionMoveUpSelectedDesign);
UICEBY_DOCUMENT_ACTION(CActionMoveDownSelectedDesign);
UICEBY_DOCUMENT_ACTION(CActionUndo);
UICEBY_DOCUMENT_ACTION(CActionRedo);
// Returns the selection to its untransformed state. This adds no undo command, and a shift made
// before it can no longer be undone: the undo count is 0 afterwards.
UICEBY_DOCUMENT_ACTION(CActionResetTransformations);

#undef UICEBY_DOCUMENT_ACTION

// Every model and action the set-up step makes, each held once, and the
// refresh steps the document runs over them.
class CUICEbyCombinedDesign::CViewModels : public IUICEbyDocumentModels {
public:
    explicit CViewModels(CUICEbyCombinedDesign* document);
    ~CViewModels() override;
    // The undo and redo counters, group and ungroup (made last).
    void createCounters();

    void setDesignSelectorText(const std::string& text) override;
    void resetStopLayerSelector() override;
    // Can be repeated freely: while the cutting tool stays 0, another run announces nothing.
    void refreshStopLayerModels() override;
    void refreshStopLayerModeText() override;
    void refreshSelectionModels() override;
    // The three numbers come in together, so that the size texts and the time describe the same
    // selection.
    void writeInfoTexts(std::int32_t width, std::int32_t height, std::int32_t stitches) override;
    void notifyCounters() override;
    void notifyHoopPosMode() override;
    void setCuttingToolState(bool active) override;

    // Null until the set-up has made the objects, so none of these may be used before that. The
    // last four, from undoCounter on, are filled by createCounters() and stay null longer than the
    // others.
    CModelDesignWidth* width = nullptr;
    CModelDesignHeight* height = nullptr;
    CModelDesignExtent* extent = nullptr;
    CModelDesignExtentInch* extentInch = nullptr;
    CModelStitchingTime* stitchingTime = nullptr;
    CModelDesignSelector* designSelector = nullptr;
    CModelStopLayerSelector* stopLayerSelector = nullptr;
    CModelCurrentStopLayerThreadColor* threadColor = nullptr;
    CModelCurrentStopLayerThreadCode* threadCode = nullptr;
    CModelCurrentStopLayerThreadBrand* threadBrand = nullptr;
    CModelStopLayerMode* stopLayerMode = nullptr;
    CModelHoopPosMode* hoopPosMode = nullptr;
    CModelCanDeleteSelectedDesign* canDelete = nullptr;
    CActionDeleteSelectedDesign* deleteAction = nullptr;
    CModelCanCloneSelectedDesign* canClone = nullptr;
    CActionCloneSelectedDesign* cloneAction = nullptr;
    CActionGroupSelectedDesign* groupAction = nullptr;
    CActionUngroupSelectedDesign* ungroupAction = nullptr;
    CActionMoveUpSelectedDesign* moveUpAction = nullptr;
    CActionMoveDownSelectedDesign* moveDownAction = nullptr;
    CActionUndo* undoAction = nullptr;
    CModelHasMultipleStopLayers* hasMultipleStopLayers = nullptr;
    CModelHasDesign* hasDesign = nullptr;
    CModelSelectedDesignChanged* selectedDesignChanged = nullptr;
    CModelUndoCounter* undoCounter = nullptr;
    CModelRedoCounter* redoCounter = nullptr;
    CModelGroup* group = nullptr;
    CModelUngroup* ungroup = nullptr;

private:
    CUICEbyCombinedDesign* mDocument;
};

} // namespace UICEby
