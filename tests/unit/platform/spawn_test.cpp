// Starting child programs: the start errors by kind, the exit status, and
// standard input from a descriptor or a pipe, variables kept from the child.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/spawn.h"

namespace fs = std::filesystem;
using platform::SpawnError;

namespace {

// Gives a test a directory of its own under /tmp, removed with its contents afterwards, so that
// files of one run cannot be mistaken for those of another.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/zaf-spawn-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    std::string slurp(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string dir_;
};

TEST_F(SpawnTest, StartErrorsComeInTheirKinds) {
    std::ofstream(file("script.sh")) << "#!/bin/sh\nexit 0\n";
    ::chmod(file("script.sh").c_str(), 0644);  // not executable, by anyone
    fs::create_directories(file("dir"));
    const struct {
        std::string program;
        SpawnError want;
    } cases[] = {
        {"zaf-no-such-program", SpawnError::not_found},
        {file("missing/prog"), SpawnError::not_found},
        {file("script.sh"), SpawnError::not_executable},
        {file("dir"), SpawnError::not_executable},
    };
    for (const auto& c : cases) {
        const platform::ProgramRun run = platform::run_program(c.program, {"prog"});
        EXPECT_EQ(run.error, c.want) << c.program;
        // A program that never started has status -1, the same as one ended by a signal; the error
        // field tells the two apart.
        EXPECT_EQ(run.status, -1) << c.program;
    }
}

TEST_F(SpawnTest, ArgumentsReachTheProgramUnchangedAndItsStatusComesBack) {
    // An argument with blanks and shell characters is one argument, never a command.
    const std::string odd = "a b; touch " + file("hacked");
    // After the script text, sh takes the next argument as $0 and the two odd strings as $1 and
    // $2. Status 3 therefore needs both to arrive alike, and a second reading by a shell would run
    // the touch and create the file.
    auto run = platform::run_program("sh", {"sh", "-c", "test \"$1\" = \"$2\" && exit 3", "sh", odd, odd});
    EXPECT_EQ(run.error, SpawnError::none);
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(fs::exists(file("hacked")));
    run = platform::run_program("sh", {"sh", "-c", "kill -9 $$"});
    EXPECT_EQ(run.error, SpawnError::none);
    EXPECT_EQ(run.status, -1);  // ended by a signal
}

TEST_F(SpawnTest, StandardInputFromADescriptorOrAPipe) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is opened for reading.
    std::ofstream(file("in.txt")) << "from a file\n";
    const int fd = ::open(file("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    platform::SpawnOptions from_file;
    from_file.stdin_fd = fd;
    // The output path arrives as $0. run_program waits for the child, so the copy is complete on
    // return, and the descriptor is still the caller's to close.
    const auto run = platform::run_program("sh", {"sh", "-c", "cat > \"$0\"", file("out1.txt")}, from_file);
    ::close(fd);
    EXPECT_EQ(run.error, SpawnError::none);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(slurp("out1.txt"), "from a file\n");

    int pipe_end = -1;
    platform::SpawnOptions through_pipe;
    through_pipe.stdin_pipe = &pipe_end;
    pid_t pid = 0;
    ASSERT_EQ(platform::spawn_program("sh", {"sh", "-c", "cat > \"$0\"", file("out2.txt")}, pid, through_pipe),
              SpawnError::none);
    ASSERT_GE(pipe_end, 0);
    const std::string text = "line one\nline two\n";
    // The text is far smaller than a pipe's buffer, so one write takes it whole. The pipe end must
    // be closed before the wait below: cat reads until the end of its input and would otherwise
    // never finish.
    ASSERT_EQ(::write(pipe_end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(pipe_end);
    EXPECT_EQ(platform::wait_program(pid), 0);
    EXPECT_EQ(slurp("out2.txt"), text);
}

TEST_F(SpawnTest, DroppedVariablesAreNotInTheChildsEnvironment) {
    ::setenv("ZAF_SPAWN_DROPPED", "x", 1);
    ::setenv("ZAF_SPAWN_KEPT", "y", 1);
    ::setenv("ZAF_SPAWN_DROPPED_NOT", "z", 1);  // a longer name with the same start stays
    platform::SpawnOptions options;
    options.drop_env = {"ZAF_SPAWN_DROPPED"};
    const auto run = platform::run_program(
        "sh",
        {"sh",
         "-c",
         "echo \"${ZAF_SPAWN_DROPPED-unset} $ZAF_SPAWN_KEPT $ZAF_SPAWN_DROPPED_NOT\" > \"$0\"",
         file("env.txt")},
        options);
    ::unsetenv("ZAF_SPAWN_DROPPED");
    ::unsetenv("ZAF_SPAWN_KEPT");
    ::unsetenv("ZAF_SPAWN_DROPPED_NOT");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(slurp("env.txt"), "unset y z\n");
}

}  // namespace
