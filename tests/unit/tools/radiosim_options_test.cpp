// radiosim's command line: a wrong one is named, option and value together,
// and ends with status 2 before any pseudo-terminal is opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

TEST(RadiosimOptionsTest, AWrongCommandLineIsNamedAndEndsWithStatusTwo) {
    const std::string image = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;  // the first line on standard error
    } cases[] = {
        {{"--image", image, "--latency", "0"}, 2, "radiosim: bad argument: --latency 0"},
        {{"--image", image, "--latency=256"}, 2, "radiosim: bad argument: --latency=256"},
        {{"--image", image, "--fleet", "x"}, 2, "radiosim: bad argument: --fleet x"},
        {{"--image", image, "--kind", "12"}, 2, "radiosim: bad argument: --kind 12"},
        {{"--image", image, "--fault", "nonsense"}, 2, "radiosim: bad argument: --fault nonsense"},
        {{"--image", image, "--bogus"}, 2, "radiosim: bad argument: --bogus"},
        {{"--image"}, 2, "radiosim: bad argument: --image"},
        {{"--kind", "1"}, 2, "radiosim: --image FILE is required"},
        {{"--image", "/nonexistent/radio.bin"}, 1, "radiosim: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const auto r = test_support::run_program({std::string(ZAF_BIN_DIR) + "/radiosim", c.args, "", "", {}});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')).rfind(c.said, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;  // no device was offered
    }
}

}  // namespace
