#pragma once

// The edit commands that pick a selection or change the stitches of the
// selected elements.

#include "usp/usp/aeditcommand.h"

#include <string>

namespace USP {

class IUspManager;

// "select element": A new selection in "NewSelection" by "Mode": set, toggle or fill.
class CECselectElement : public TEditCommand<CECselectElement> {
public:
    static constexpr const char* kName = "select element";
    explicit CECselectElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "select indexed element": The element at pattern, segment and action index as "NewSelection".
class CECselectIndexedElement : public TEditCommand<CECselectIndexedElement> {
public:
    static constexpr const char* kName = "select indexed element";
    explicit CECselectIndexedElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "mirror selection": The selected stitches mirrored in X, or with "Vertical" in sewing order.
class CECmirrorSelection : public TEditCommand<CECmirrorSelection> {
public:
    static constexpr const char* kName = "mirror selection";
    explicit CECmirrorSelection(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;

private:
    void mirror(bool vertical);
};

// "rotate selection": The selected stitches turned by "Angle" degrees.
class CECrotateSelection : public TEditCommand<CECrotateSelection> {
public:
    static constexpr const char* kName = "rotate selection";
    explicit CECrotateSelection(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;

private:
    void rotate(double angle);
};

// "track point selection": One selected stitch dragged; with "SingleElementMove" the next one keeps its end.
class CECtrackPointSelection : public TEditCommand<CECtrackPointSelection> {
public:
    static constexpr const char* kName = "track point selection";
    explicit CECtrackPointSelection(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;

private:
    bool trackPoint(bool undo);
};

// "track selection": The selected stitches moved or scaled with their bounding rectangle.
class CECtrackSelection : public TEditCommand<CECtrackSelection> {
public:
    static constexpr const char* kName = "track selection";
    explicit CECtrackSelection(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;

private:
    void trackSelection(bool undo);
};

} // namespace USP
