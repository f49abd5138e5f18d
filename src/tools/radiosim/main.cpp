// radiosim: a radio on a pseudo-terminal, for trying and testing the
// programmer without a radio.
//
//   radiosim --image FILE [--kind N] [--mask N] [--pace [--pace-report]] [--latency MS] [--fault FAULT]...
//            [--fleet N]
//
// Opens a pseudo-terminal and prints the path of its slave on the first line
// of standard output; point the programmer at it (PROG_PORT=<path>). FILE
// (512 bytes) is the radio's EEPROM: d sends it, and every completed p
// writes the new content back to FILE (through a temporary file and a
// rename). The simulator keeps a slave descriptor of its own open, so the
// programmer may close and reopen the port as often as it likes.
//
// It runs until SIGTERM, SIGINT or SIGHUP (standard input is not watched, so
// it can run in the background of a script), or until a hangup fault closes
// the line.
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include "sim.h"

namespace {

void usage(std::FILE* out) {
    std::fputs(
        "usage: radiosim --image FILE [--kind N] [--mask N] [--pace [--pace-report]] [--latency MS]\n"
        "                [--fault FAULT]... [--fleet N]\n"
        "  --image FILE   the 512-byte EEPROM image (written back after each write)\n"
        "  --kind N       digit 0-9 answered to e (default 1)\n"
        "  --mask N       digit 0-9 answered to m (default 0)\n"
        "  --pace         time every byte as a 9600 8N1 line does (1.042 ms)\n"
        "  --pace-report  after each image transfer, the line time and the simulator's\n"
        "                 own lateness on standard error (with --pace)\n"
        "  --latency MS   answers reach the programmer in bursts every MS ms (1-255),\n"
        "                 as through a USB-serial adapter's latency timer (commonly 16,\n"
        "                 1 in low-latency mode)\n"
        "  --fault FAULT  no-answer, silent-from=N, wrong-echo=N, echo-m, hangup=N,\n"
        "                 bad-cell=N (stores byte N of a write wrongly, echoes it rightly)\n"
        "                 (N: image byte 0-511; may be given more than once)\n"
        "  --fleet N      N radios one after another, each from FILE: written and read back,\n"
        "                 a radio is unplugged for a second and the next one connected;\n"
        "                 radio k's last image is saved as FILE.k (a fault: the first radio\n"
        "                 only; hangup is refused, as it would end the line)\n"
        "Prints the pseudo-terminal's path on the first line; ends on SIGTERM, SIGINT or SIGHUP.\n",
        out);
}

bool digit_option(std::string_view text, int& value) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return false;
    value = text[0] - '0';
    return true;
}

// A whole number from low to high, nothing else in the text.
bool number_option(std::string_view text, int low, int high, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

void on_stop_signal(int) { radiosim::request_stop(); }

// The command line into `options`; a status to end with (0 after --help, 2
// for a wrong command line), or nothing to go on.
std::optional<int> parse_options(int argc, char** argv, radiosim::Options& options) {
    for (int i = 1; i < argc; ++i) {
        const int first = i;  // the option, where its value follows as the next argument
        std::string_view arg = argv[i];
        std::string_view value;
        bool has_value = false;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        auto take = [&]() -> bool {
            if (has_value) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--image") {
            ok = take() && !value.empty();
            options.image_path = std::string(value);
        } else if (arg == "--kind") {
            ok = take() && digit_option(value, options.kind);
        } else if (arg == "--mask") {
            ok = take() && digit_option(value, options.mask);
        } else if (arg == "--pace" && !has_value) {
            options.pace = true;
        } else if (arg == "--pace-report" && !has_value) {
            options.pace_report = true;
        } else if (arg == "--latency") {
            ok = take() && number_option(value, 1, 255, options.latency_ms);  // an adapter's timer
        } else if (arg == "--fleet") {
            ok = take() && number_option(value, 1, 999, options.fleet);  // radios one after another
        } else if (arg == "--fault") {
            ok = take() && radiosim::parse_fault(value, options.faults);
        } else {
            ok = false;
        }
        if (!ok) {
            if (first == i) std::fprintf(stderr, "radiosim: bad argument: %s\n", argv[i]);
            else std::fprintf(stderr, "radiosim: bad argument: %s %s\n", argv[first], argv[i]);
            usage(stderr);
            return 2;
        }
    }
    // A hangup closes the pseudo-terminal for good: no further radio could come on that line.
    if (options.fleet > 0 && options.faults.hangup >= 0) {
        std::fputs("radiosim: --fault hangup ends the line, and a fleet with it; give a fleet another fault\n", stderr);
        return 2;
    }
    if (options.image_path.empty()) {
        std::fputs("radiosim: --image FILE is required\n", stderr);
        usage(stderr);
        return 2;
    }
    return std::nullopt;
}

// A raw 9600-baud pseudo-terminal: its master (non-blocking) and the spare
// slave descriptor the simulator keeps, and the slave's name; false when
// none can be had.
bool open_line(int& master, int& spare, std::string& name) {
    char path[256] = {};
    struct termios raw {};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    if (openpty(&master, &spare, path, &raw, nullptr) != 0) return false;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(spare, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    name = path;
    return true;
}

// Stop signals are blocked except while the line waits for a byte.
void catch_stop_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGHUP);
    sigprocmask(SIG_BLOCK, &block, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    radiosim::Options options;
    if (const auto status = parse_options(argc, argv, options)) return *status;

    radiosim::Image eeprom{};
    std::string error;
    if (!radiosim::load_image(options.image_path, eeprom, error)) {
        std::fprintf(stderr, "radiosim: %s\n", error.c_str());
        return 1;
    }

    int master = -1;
    int spare = -1;
    std::string name;
    if (!open_line(master, spare, name)) {
        std::fprintf(stderr, "radiosim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    catch_stop_signals();

    // Paced answers sleep to the microsecond; the default timer slack of
    // 50 us would add up over a transfer.
    if (options.pace) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    std::printf("%s\n", name.c_str());
    std::fflush(stdout);

    radiosim::Line line(master, options.pace, options.latency_ms);
    radiosim::Radio radio(options, eeprom);
    int status = radio.run(line);
    line.hang_up();
    ::close(spare);
    return status;
}
