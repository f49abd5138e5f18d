// A program ended by SIGTERM, SIGHUP or SIGINT in the middle of writing a
// file leaves neither the temporary file nor a changed target behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/safe_write.h"

namespace fs = std::filesystem;

namespace {

TEST(SafeWriteSignalTest, EndingSignalInTheMiddleOfAWriteRemovesTheTemporaryFile) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        char pattern[] = "/tmp/zaf-signal-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        const std::string dir = pattern;
        const std::string target = dir + "/OUT.ZAF";
        std::ofstream(target) << "old";

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(sig, SIG_DFL);
            platform::remove_temporary_on_ending_signals();
            platform::write_file_atomically(target, [sig](int fd) {
                platform::write_all(fd, "half of the new");
                ::raise(sig);
                return true;
            });
            std::_Exit(0);  // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;

        int files = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            ++files;
            EXPECT_EQ(entry.path().filename(), "OUT.ZAF");
        }
        EXPECT_EQ(files, 1);
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old");
        fs::remove_all(dir);
    }
}

}  // namespace
