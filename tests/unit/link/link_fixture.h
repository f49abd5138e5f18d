// A radio simulator on a pseudo-terminal with the programming port pointed
// at it, and a short time limit per byte so that failures end quickly.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/port.h"
#include "platform/env.h"
#include "support/radiosim_process.h"

inline constexpr int kTestByteTimeoutMs = 150;

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        image_path = dir.file("radio.img");
        platform::set_env("ZAF_BYTE_TIMEOUT_MS", std::to_string(kTestByteTimeoutMs));
        prog_port_reset();
    }
    void TearDown() override {
        prog_port_reset();
        sim.stop();
        platform::unset_env("PROG_PORT");
        platform::unset_env("ZAF_BYTE_TIMEOUT_MS");
    }

    // Starts the simulator with `image` as its EEPROM and opens the port on it.
    void start(const test_support::RadioImage& image, const std::vector<std::string>& args = {}) {
        ASSERT_TRUE(test_support::write_image_file(image_path, image));
        ASSERT_TRUE(sim.start(image_path, args)) << sim.error();
        platform::set_env("PROG_PORT", sim.slave_path());
        ASSERT_EQ(prog_port_open(), 0) << prog_port_error_text();
    }

    test_support::RadioImage file_image() {
        test_support::RadioImage image{};
        EXPECT_TRUE(test_support::read_image_file(image_path, image));
        return image;
    }

    test_support::TempDir dir;
    std::string image_path;
    test_support::RadiosimProcess sim;
};

inline double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}
