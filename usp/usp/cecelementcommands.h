#pragma once

// The edit commands that change the structure or the data of elements.

#include "usp/usp/aeditcommand.h"

#include <string>

namespace USP {

class IUspManager;

// "reset": The combination named by "NewCombination", or a new one with one pattern holding one empty segment; the editor takes it over.
class CECreset : public TEditCommand<CECreset> {
public:
    static constexpr const char* kName = "reset";
    explicit CECreset(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "add element": A child under the selected element: the given one or a new one of the level below.
class CECaddElement : public TEditCommand<CECaddElement> {
public:
    static constexpr const char* kName = "add element";
    explicit CECaddElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "remove element": The selected element out of its parent; its steps go to the next child.
class CECremoveElement : public TEditCommand<CECremoveElement> {
public:
    static constexpr const char* kName = "remove element";
    explicit CECremoveElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "transfer element": "Element" (or its copy) into "NewOwner".
class CECtransferElement : public TEditCommand<CECtransferElement> {
public:
    static constexpr const char* kName = "transfer element";
    explicit CECtransferElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "reverse element": The direct children of "Element" in reverse order.
class CECreverseElement : public TEditCommand<CECreverseElement> {
public:
    static constexpr const char* kName = "reverse element";
    explicit CECreverseElement(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "add property": "SelectedProperty" into the selected element's own set.
class CECaddProperty : public TEditCommand<CECaddProperty> {
public:
    static constexpr const char* kName = "add property";
    explicit CECaddProperty(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "remove property": The own property of "SelectedProperty"'s id out of the selected element.
class CECremoveProperty : public TEditCommand<CECremoveProperty> {
public:
    static constexpr const char* kName = "remove property";
    explicit CECremoveProperty(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "add reference": "NewReference" as the selected segment's reference "ReferenceName".
class CECaddReference : public TEditCommand<CECaddReference> {
public:
    static constexpr const char* kName = "add reference";
    explicit CECaddReference(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;

private:
    bool setReference(const std::string& name, const RcOperandPtr& reference);
};

// "remove reference": The selected segment's reference "ReferenceName" removed.
class CECremoveReference : public TEditCommand<CECremoveReference> {
public:
    static constexpr const char* kName = "remove reference";
    explicit CECremoveReference(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "set element title": The selected element's title.
class CECsetElementTitle : public TEditCommand<CECsetElementTitle> {
public:
    static constexpr const char* kName = "set element title";
    explicit CECsetElementTitle(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

// "set element id": The selected combination's or pattern's object id.
class CECsetElementId : public TEditCommand<CECsetElementId> {
public:
    static constexpr const char* kName = "set element id";
    explicit CECsetElementId(IUspManager* manager);
    bool apply() override;
    bool undo() override;
    bool checkState() override;
};

} // namespace USP
