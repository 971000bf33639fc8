#pragma once

#include <string>

namespace UICSew {

// The stitch width model of the sewing screens, one for the process. Its
// value text is what the history thumbnail writes beside the stitches.
class CUICSewModelStitchWidth {
public:
    // The instance of the process; none before one is made.
    static CUICSewModelStitchWidth* getInstance();
    // The slot holds the model from its construction on.
    static void setInstance(CUICSewModelStitchWidth* model);
    // Empties the slot when it holds that model, so nothing reads a model
    // that is gone; its destructor calls it.
    static void clearInstance(CUICSewModelStitchWidth* model);

    const char* getText() const { return text.c_str(); }

protected:
    std::string text;
};

} // namespace UICSew
