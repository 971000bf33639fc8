/*
 * Gives each control-panel item class its name and type number, with the same numbering for inputs
 * and outputs; the rest comes from the base classes.
 */
#pragma once

#include "io/pfe/cinputitem.h"
#include "io/pfe/coutputitem.h"

namespace PFE {

// The control panel's items; they differ only in the item type they
// announce: 0 binary, 1 floating point, 2 round (a dial).
class CBinaryInputItem : public CInputItem {
public:
    const char* getClassName() const override { return "BinaryInputItem"; }
    std::uint32_t getItemType() const override { return 0; }
};

class CFloatingInputItem : public CInputItem {
public:
    const char* getClassName() const override { return "FloatingInputItem"; }
    std::uint32_t getItemType() const override { return 1; }
};

// A dial is also a CFloatingInputItem, so a cast to that class succeeds; getItemType() tells them
// apart, 2 against 1.
class CRoundInputItem : public CFloatingInputItem {
public:
    const char* getClassName() const override { return "RoundInputItem"; }
    std::uint32_t getItemType() const override { return 2; }
};

class CBinaryOutputItem : public COutputItem {
public:
    const char* getClassName() const override { return "BinaryOutputItem"; }
    std::uint32_t getItemType() const override { return 0; }
};

class CFloatingOutputItem : public COutputItem {
public:
    const char* getClassName() const override { return "FloatingOutputItem"; }
    std::uint32_t getItemType() const override { return 1; }
};

// Overrides both methods again, as it would otherwise announce the name and the 1 of its floating
// base.
class CRoundOutputItem : public CFloatingOutputItem {
public:
    const char* getClassName() const override { return "RoundOutputItem"; }
    std::uint32_t getItemType() const override { return 2; }
};

} // namespace PFE
