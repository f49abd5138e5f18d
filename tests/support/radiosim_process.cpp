/*
 * Runs a simulator as a child process, and gives tests scratch directories and 512-byte image
 * files for it. start() forks, execs the program with its output on a pipe and reads up to the
 * first newline; the text before it becomes slave_path(). From then on pid_ stands for the child:
 * it stays positive until wait_exit() has reaped it, and stop() signals first and then relies on
 * wait_exit(). An object holds one child at a time, so start() begins by stopping an earlier one.
 */
#include "support/radiosim_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test_support {

namespace {

// A death by signal is mapped as shells do it, to 128 plus the signal number: a child ended by
// SIGTERM (15) gives 143, which leaves negative results free for failures.
int exit_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string RadiosimProcess::binary() {
    if (const char* dir = std::getenv("ZAF_BIN_DIR"); dir && *dir) return std::string(dir) + "/radiosim";
#ifdef ZAF_BIN_DIR
    return std::string(ZAF_BIN_DIR) + "/radiosim";
#else
    return "radiosim";
#endif
}

RadiosimProcess::~RadiosimProcess() { stop(); }

bool RadiosimProcess::start(const std::string& image_path, const std::vector<std::string>& args) {
    stop();
    error_.clear();
    slave_.clear();
    std::string program = binary();
    if (::access(program.c_str(), X_OK) != 0) {
        error_ = program + " is not there: build the radiosim target first";
        return false;
    }
    std::vector<std::string> argv_text = {program, "--image", image_path};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Taken before the fork so that the child can notice a parent that died before prctl() took
    // effect; such a death would send it no signal.
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, STDIN_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    pid_ = pid;

    // The first line is the slave's path.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        struct pollfd p {
            out[0], POLLIN, 0
        };
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buffer[256];
        ssize_t got = ::read(out[0], buffer, sizeof buffer);
        // End of file lands here too: the child ended without printing a full line, for instance
        // after a failed exec.
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    auto nl = line.find('\n');
    if (nl == std::string::npos || nl == 0) {
        error_ = "radiosim printed no pseudo-terminal path";
        stop();
        return false;
    }
    slave_ = line.substr(0, nl);
    return true;
}

int RadiosimProcess::wait_exit(int timeout_ms) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Once reaped, the number may be given to another process, so it is forgotten before
            // stop() could signal it.
            pid_ = -1;
            return exit_status(status);
        }
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int RadiosimProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = wait_exit(5000);
    // Both tests are needed: -1 with pid_ still set means a timeout, while -1 with pid_ cleared
    // means that waitpid() failed and there is no child left to kill.
    if (status < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        status = wait_exit(5000);
    }
    return status;
}

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/zaf-test-XXXXXX";
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool write_image_file(const std::string& path, const RadioImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose() stands first so that the file is closed even after a short write; its result also
    // reports buffered bytes that could not be written.
    return std::fclose(f) == 0 && ok;
}

bool read_image_file(const std::string& path, RadioImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The extra fgetc() refuses a file longer than the image. After a failure the image may be
    // partly overwritten.
    bool ok = std::fread(image.data(), 1, image.size(), f) == image.size() && std::fgetc(f) == EOF;
    std::fclose(f);
    return ok;
}

RadioImage pattern_image(std::uint8_t seed) {
    RadioImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 37 + 11 + seed * 101) ^ (i >> 3));
    unsigned sum = 0;
    for (std::size_t i = 2; i < image.size(); ++i) sum += image[i];
    // Bytes 1 to 511 then add up to 0xFF modulo 256: a sum ending in 0x40 stores 0xBF here.
    image[1] = static_cast<std::uint8_t>(~sum);
    return image;
}

}  // namespace test_support
