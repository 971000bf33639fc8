#pragma once

#include "persistence/pcc/icatalogvisitor.h"

#include <string>

namespace ADX {

// The path and file routines the storage commands share.

// "\" becomes "/", doubled slashes fold, a final slash goes.
std::string normalisePath(const std::string& path);

struct CDevicePath {
    std::string device;
    // Empty: the device's top folder.
    std::string folder;
    std::string name;
};
CDevicePath splitDevicePath(const std::string& path);

// Upper-cased, except a first component "MyDesign", "EbyAlphabets" or
// "Motifs", which keeps its case.
std::string upperCaseStoragePath(const std::string& path);

// "alphabet", "design", "stiches" or "unknown" (the PC tool's spelling).
std::string getFileKind(PCC::CCatalogNode& node);

// Only on "EmbroideryUserDesigns": whether the data folder holds a file of
// that upper-cased name.
bool findUserDesign(const std::string& device, const std::string& upperName);

} // namespace ADX
