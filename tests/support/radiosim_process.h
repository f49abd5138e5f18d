// Starts the radio simulator (build/bin/radiosim) for a test and stops it
// again: the simulator's pseudo-terminal path is read from its first line of
// output. The simulator ends with the test process even if a test crashes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

using RadioImage = std::array<std::uint8_t, 512>;

class RadiosimProcess {
public:
    RadiosimProcess() = default;
    ~RadiosimProcess();
    RadiosimProcess(const RadiosimProcess&) = delete;
    RadiosimProcess& operator=(const RadiosimProcess&) = delete;

    // Starts radiosim --image IMAGE with the further arguments (--kind 0,
    // --pace, --fault hangup=12 ...). False, with the reason in error(), when
    // it does not start or prints no path within five seconds.
    bool start(const std::string& image_path, const std::vector<std::string>& args = {});
    // Asks it to end (SIGTERM) and waits; its exit status, or -1.
    int stop();
    // Waits for it to end by itself (after a hangup fault); its exit status,
    // or -1 when it still runs after `timeout_ms`.
    int wait_exit(int timeout_ms);

    bool running() const { return pid_ > 0; }
    const std::string& slave_path() const { return slave_; }
    const std::string& error() const { return error_; }

    // The radiosim program of this build.
    static std::string binary();

private:
    pid_t pid_ = -1;
    std::string slave_;
    std::string error_;
};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Image files for the simulator.
bool write_image_file(const std::string& path, const RadioImage& image);
bool read_image_file(const std::string& path, RadioImage& image);
// A recognisable test image: every byte different from its neighbours, with
// byte 1 as the complement checksum of bytes 2 to 511.
RadioImage pattern_image(std::uint8_t seed = 0);

}  // namespace test_support
