// The simulated radio: its EEPROM, its answers to the five programming
// commands and the faults it can be told to show.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace radiosim {

inline constexpr std::size_t kImageSize = 512;
using Image = std::array<std::uint8_t, kImageSize>;

// Faults. "Transfer byte N" is the image byte at offset N, whichever way the
// image goes (a write carries bytes 1 to 511).
struct Faults {
    bool no_answer = false;        // answers nothing at all
    int silent_from = -1;          // stops answering at transfer byte N, for the rest of the run
    std::set<int> wrong_echo;      // answers these bytes of a write with a wrong echo
    bool echo_m = false;           // answers m with "m"
    int hangup = -1;               // closes the line at transfer byte N
};

// Parses one --fault value into `faults`; false when it is not understood.
bool parse_fault(std::string_view fault, Faults& faults);

struct Options {
    std::string image_path;
    int kind = 1;   // digit answered to e
    int mask = 0;   // digit answered to m
    bool pace = false;
    Faults faults;
};

// The radio end of the line: the pty master. With pacing every byte takes
// the time of one 9600 8N1 character (10 bits), in both directions: an
// answer leaves no earlier than two character times after the byte it
// answers was seen (that byte's own time on the wire, then the answer's).
class Line {
public:
    Line(int fd, bool pace) : fd_(fd), pace_(pace) {}
    // The next byte from the programmer; -1 after `timeout_ms` (negative:
    // no limit), -2 when the simulator is asked to stop.
    int read(int timeout_ms);
    // Sends one byte as the answer to the byte read last.
    void write(std::uint8_t byte);
    // Closes the line: the programmer's end sees a hang-up.
    void hang_up();
    bool closed() const { return fd_ < 0; }

private:
    int fd_;
    bool pace_;
    std::chrono::steady_clock::time_point last_read_{};
};

// Set by the signal handlers; Line::read returns -2 once it is set.
void request_stop();
bool stop_requested();

class Radio {
public:
    Radio(Options options, Image eeprom) : options_(std::move(options)), eeprom_(eeprom) {}
    // Answers commands until asked to stop or the line is hung up.
    // Returns the exit status.
    int run(Line& line);
    const Image& eeprom() const { return eeprom_; }

private:
    enum class Step { go_on, stop };
    Step command(Line& line, int letter);
    Step read_image(Line& line);
    Step write_image(Line& line);
    // Silences the radio or hangs up the line when a fault falls on `offset`.
    bool fault_at(Line& line, int offset, Step& step);
    bool save();

    Options options_;
    Image eeprom_;
    bool silent_ = false;
};

// Loads exactly 512 bytes; false with a reason in `error` otherwise.
bool load_image(const std::string& path, Image& image, std::string& error);
// Replaces the file through a temporary file in the same directory.
bool save_image(const std::string& path, const Image& image, std::string& error);

}  // namespace radiosim
