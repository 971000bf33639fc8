#pragma once

#include <string>

namespace UICSew {

// The stitch length model of the sewing screens, one for the process. Its
// value text is what the history thumbnail writes beside the stitches.
class CUICSewModelStitchLength {
public:
    // The instance of the process; none before one is made.
    static CUICSewModelStitchLength* getInstance();
    // The slot holds the model from its construction on.
    static void setInstance(CUICSewModelStitchLength* model);
    // Empties the slot when it holds that model, so nothing reads a model
    // that is gone; its destructor calls it.
    static void clearInstance(CUICSewModelStitchLength* model);

    const char* getText() const { return text.c_str(); }

protected:
    std::string text;
};

} // namespace UICSew
