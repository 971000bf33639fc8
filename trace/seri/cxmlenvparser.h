#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "trace/seri/cxmlenvelement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BTI {
class ITypedReader;
}
namespace FSAI {
class IReader;
}

namespace SERI {

// Parses compact XML into a tree of elements, one character at a time.
// Instructions (the XML declaration) and comments are skipped; no entity
// or character reference is decoded. The parser owns the tree it returns;
// the next parse and the parser's destruction delete it. The elements of a
// tree are kept, emptied, for the next parse (up to a bound), so that a
// parser used again builds documents of a like size without the heap.
class CXMLENVParser {
public:
    CXMLENVParser();
    ~CXMLENVParser();
    CXMLENVParser(const CXMLENVParser&) = delete;
    CXMLENVParser& operator=(const CXMLENVParser&) = delete;

    // When the element of this name is closed (letter case counts),
    // parsing ends successfully whatever follows.
    void setStopElement(const std::string& name) { mStopName = name; }

    // Each returns the root element, or none when the document is broken.
    CXMLENVElement* parse(FSAI::IReader* reader);
    CXMLENVElement* parse(const MMU::CGenericRCPtr<FSAI::IReader>& reader);
    CXMLENVElement* parse(BTI::ITypedReader* reader);
    CXMLENVElement* parse(const char* data, std::int32_t length);

    CXMLENVElement* getRoot() const { return mRoot.get(); }
    // Drops the tree; its elements are kept (up to the bound).
    void clear() { reset(); }

    // A new element for the tree: a kept one when there is one.
    std::unique_ptr<CXMLENVElement> makeElement();

private:
    enum class State {
        Text,
        FreeText,
        QuotedText,
        Tag,
        ElementName,
        AfterName,
        EmptyEnd,
        AttributeName,
        AfterAttributeName,
        BeforeValue,
        ValueDouble,
        ValueSingle,
        AfterValue,
        EndTagStart,
        EndTagName,
        EndTagBlank,
        Instruction,
        Comment,
        CommentDash,
        CommentDashes,
    };

    // Fills the buffer with up to the given count; 0 when the source is dry.
    using Source = std::function<std::int32_t(char* buffer, std::int32_t count)>;

    CXMLENVElement* run(const Source& source);
    void reset();
    // Keeps the elements of the tree, emptied, for the next parse.
    void recycle(std::unique_ptr<CXMLENVElement> element);
    std::unique_ptr<CXMLENVAttribute> makeAttribute();
    // false: the document is broken at this character.
    bool parseChar(char c);
    bool step(char c, int& action, State& next);
    bool runAction(int action, char c);
    void traceCharError(const char* chunk, std::int32_t index);

    std::string mStopName;
    bool mWhitespace = false;
    std::string mToken;
    State mState = State::Text;
    std::unique_ptr<CXMLENVAttribute> mPendingAttribute;
    CXMLENVElement* mCurrent = nullptr;
    std::unique_ptr<CXMLENVElement> mRoot;
    // Elements opened after the root was closed belong to no tree.
    std::vector<std::unique_ptr<CXMLENVElement>> mStrays;
    std::vector<CXMLENVElement*> mOpen;
    bool mStopped = false;
    std::vector<std::unique_ptr<CXMLENVElement>> mSpareElements;
    std::vector<std::unique_ptr<CXMLENVAttribute>> mSpareAttributes;
};

} // namespace SERI
