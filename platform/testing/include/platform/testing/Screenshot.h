#pragma once

#include <gtest/gtest.h>

#include <string>

#include "peg/L32Screen.h"

// Screenshot tests: the shown picture of a screen, pixel for pixel against a
// PNG committed in the test's reference folder.
namespace platform::testing {

// Compares rect of screen's shown frame with <referenceDir>/<name>.png.
// A mismatch fails with the number of differing pixels and the first one,
// and writes <name>.actual.png and <name>.diff.png (differing pixels red
// over a faded picture) into the build tree's "screenshots" folder; a
// missing reference fails. A reference made with other fonts than the build
// generated fails with that reason instead of a pixel count.
//
// With ZEL_UPDATE_REFERENCES=1 (scripts/update-references) the picture is
// written over the reference when it differs, and the test passes; a normal
// run never writes a reference.
::testing::AssertionResult matchesReference(
    const L32Screen& screen, const PegRect& rect, const std::string& name, const std::string& referenceDir);

// The digest of the fonts the build generated, recorded in each reference.
std::string fontDigest();
// Where the actual and difference pictures go.
std::string screenshotOutputDir();

} // namespace platform::testing
