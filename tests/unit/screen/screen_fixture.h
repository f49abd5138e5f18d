// A clean screen layer on the headless backend: empty window table, default
// colours, a fresh screen, a virtual clock, and a temporary system and working
// directory. Internal error reports go to the debug log there (no message file
// can be found, so no box is drawn) and reported() reads their texts back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diag/memory.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "support/radiosim_process.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("interact"));
        mmi_put_directory(DIR_SYSTEM, dir.path() + "/");
        mmi_put_directory(DIR_INTERACT, dir.file("interact") + "/");
        mmi_put_directory(DIR_WORKING, dir.path() + "/");
        mmi_run_flags() = RunFlags{};
        mmi_run_flags().debug_logging = 1;
        platform::set_clock(&clock);
        mmi_window_table_init();
        mmi_colour_reset();
        mmi_screen_init();
    }
    void TearDown() override {
        mmi_window_table_init();
        mmi_run_flags() = RunFlags{};
        platform::set_clock(nullptr);
    }

    // Every text passed to mmi_derror_message since the start of the test.
    std::vector<std::string> reported() const {
        std::vector<std::string> texts;
        std::ifstream log(dir.file("mmi.log"));
        const std::string mark = "mmi_derror_message( ";
        for (std::string line; std::getline(log, line);) {
            const auto at = line.find(mark);
            if (at == std::string::npos) continue;
            std::string text = line.substr(at + mark.size());
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, " )") == 0) text.resize(text.size() - 2);
            // The box that shows a report cannot find its message file here.
            if (text.rfind("Unable to find frame", 0) == 0) continue;
            texts.push_back(text);
        }
        return texts;
    }

    static platform::Cell cell(int row, int column) {  // 1-based, as the screen layer counts
        return platform::screen().cell(column - 1, row - 1);
    }
    static std::string row_text(int row) { return platform::screen_dump_line(row - 1); }

    test_support::TempDir dir;
    platform::VirtualClock clock{0};
};
