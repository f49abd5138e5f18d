// The common set-up of the frame-handler tests: a frame runner (the whole
// engine reset at its start and end, the source tree's resources, a
// temporary system directory with an empty data directory "data/"), debug
// mode so that a box that cannot be shown reports and returns, the band files
// in the system directory, and the programmer's error and message files
// replaced by fixtures whose boxes are headed "Error N" and "Question N" and
// show their substitutions.
//
//   class DiskTest : public test_support::HandlerTest {
//       void SetUp() override {
//           HandlerTest::SetUp();
//           error_boxes({301, 302});
//           question_boxes({300}, 2);
//       }
//   };
//
// The handlers are then called with their events on the parsed frame files
// (load), or walked with the runner; the boxes they open wait for scripted
// keys (keys), and the screen at every key is kept (shown).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/frame_runner.h"

namespace test_support {

// The source tree's resources, ending in '/'.
inline const std::string kResources = std::string(ZAF_SOURCE_DIR) + "/resources/";

// The bytes of a file; empty when it cannot be read.
std::string slurp(const std::string& path);
// The section numbers ("@N" lines) of a section file, in file order.
std::vector<int> section_numbers(const std::string& path);

// A box file: one box per number, headed " WORD N ", with one line that shows
// `substitutions` substitutions as "[%0] [%1] ...".
std::string numbered_boxes(std::string_view word, const std::vector<int>& numbers, int substitutions = 1);

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The error and message files of "zafkor\\\\zafkor".
    void error_boxes(const std::vector<int>& numbers, int substitutions = 1);
    void question_boxes(const std::vector<int>& numbers, int substitutions = 1);

    // Parses the frame file, which must parse without a report.
    void load(const char* frame);
    void keys(const char* script) { ASSERT_TRUE(runner_.keys(script)); }
    // How many screens the user answered showed the text.
    int times_shown(const std::string& text) const;
    bool shown(const std::string& text) const { return times_shown(text) > 0; }
    bool all_keys_used() { return runner_.key_script().keys_left() == 0; }

    FrameRunner runner_;
};

}  // namespace test_support
