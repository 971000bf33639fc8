#pragma once

namespace UICEby {

class CUICEbyCombinedDesign;

// One change of the document that can be taken back. execute runs once when
// the command is recorded; mergeWith lets the newest undo entry absorb a
// newer command. UI thread.
class CCmdBaseDesign {
public:
    explicit CCmdBaseDesign(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    CCmdBaseDesign(const CCmdBaseDesign&) = delete;
    CCmdBaseDesign& operator=(const CCmdBaseDesign&) = delete;
    virtual ~CCmdBaseDesign() = default;

    virtual bool execute() { return redo(); }
    virtual bool mergeWith(CCmdBaseDesign* /*newer*/) { return false; }
    virtual bool redo() = 0;
    virtual bool undo() = 0;

    CUICEbyCombinedDesign* getDocument() const { return mDocument; }

protected:
    CUICEbyCombinedDesign* mDocument;
};

} // namespace UICEby
