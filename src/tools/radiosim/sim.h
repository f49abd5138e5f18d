// The simulated radio: its EEPROM, its answers to the five programming
// commands and the faults it can be told to show.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace radiosim {

inline constexpr std::size_t kImageSize = 512;
using Image = std::array<std::uint8_t, kImageSize>;

// Faults. "Transfer byte N" is the image byte at offset N, whichever way the
// image goes (a write carries bytes 1 to 511).
struct Faults {
    bool no_answer = false;    // answers nothing at all
    int silent_from = -1;      // stops answering at transfer byte N, for the rest of the run
    std::set<int> wrong_echo;  // answers these bytes of a write with a wrong echo
    bool echo_m = false;       // answers m with "m"
    int hangup = -1;           // closes the line at transfer byte N
    std::set<int> bad_cell;    // stores these bytes of a write wrongly, echoing them rightly
};

// Parses one --fault value into `faults`; false when it is not understood.
bool parse_fault(std::string_view fault, Faults& faults);

struct Options {
    std::string image_path;
    int kind = 1;  // digit answered to e
    int mask = 0;  // digit answered to m
    bool pace = false;
    bool pace_report = false;  // the simulator's own lateness on stderr after each transfer
    int latency_ms = 0;        // the latency timer of a USB-serial adapter (0: none)
    Faults faults;
    // A fleet of this many radios, connected one after another (0: one radio
    // that stays; its image is written back to image_path).
    int fleet = 0;
};

// The radio end of the line: the pty master. With pacing every byte takes
// the time of one 9600 8N1 character (10 bits), in both directions, as on a
// real line: the k-th answer of an exchange is due two character times after
// the due time of the one before (its own time on the wire and that of the
// programmer's answer to it), plus the time the programmer took to answer.
// With a programmer that answers at once that is a fixed schedule from the
// command: answer k at 2k character times. Each answer is sent at its due
// time (sleeping, then spinning the last part), and the simulator's own
// lateness is not carried on to the next one.
//
// With a latency timer (--latency MS) the answers pass through a USB-serial
// adapter as its receive side does: it holds what the radio sends and hands
// it to the programmer in one burst each time its timer runs out, every MS
// milliseconds. A lone answer thus waits for the next tick; the time held is
// part of the exchange, so that with pacing the next answer is due that much
// later too.
struct PaceStats {
    int answers = 0;
    std::chrono::nanoseconds elapsed{};     // command seen to last answer sent
    std::chrono::nanoseconds programmer{};  // the programmer's answer times, summed
    std::chrono::nanoseconds late_max{};    // own lateness: sent after due
    std::chrono::nanoseconds late_sum{};
    std::chrono::nanoseconds held{};  // answers held by the adapter, summed
};

class Line {
public:
    Line(int fd, bool pace, int latency_ms = 0)
        : fd_(fd),
          pace_(pace),
          latency_(std::chrono::milliseconds(latency_ms)),
          ticks_from_(std::chrono::steady_clock::now()) {}
    // The next byte from the programmer; -1 after `timeout_ms` (negative:
    // no limit), -2 when the simulator is asked to stop.
    int read(int timeout_ms);
    // A new exchange starts with the command byte read last.
    void begin_exchange();
    // Sends one byte as the answer to the byte read last.
    void write(std::uint8_t byte);
    // Closes the line: the programmer's end sees a hang-up (answers the
    // adapter still holds are lost with it).
    void hang_up();
    bool closed() const { return fd_ < 0; }
    const PaceStats& stats() const { return stats_; }

private:
    // Hands the answers held by the adapter to the programmer when its timer
    // has run out; the time of that next tick otherwise.
    void deliver_due();
    void send(std::uint8_t byte);

    int fd_;
    bool pace_;
    std::chrono::steady_clock::duration latency_;
    std::chrono::steady_clock::time_point ticks_from_;
    std::vector<std::uint8_t> held_;  // answers in the adapter
    std::chrono::steady_clock::time_point deliver_at_{};
    std::chrono::steady_clock::duration last_held_{};  // how long the last answer waited
    std::chrono::steady_clock::time_point last_read_{};
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point due_{};
    std::chrono::steady_clock::time_point sent_{};
    PaceStats stats_;
};

// Set by the signal handlers; Line::read returns -2 once it is set.
void request_stop();
bool stop_requested();

class Radio {
public:
    Radio(Options options, Image eeprom) : options_(std::move(options)), eeprom_(eeprom), first_(eeprom) {}
    // Answers commands until asked to stop or the line is hung up.
    // Returns the exit status.
    int run(Line& line);
    const Image& eeprom() const { return eeprom_; }

private:
    enum class Step { go_on, stop };
    Step command(Line& line, int letter);
    Step read_image(Line& line);
    Step write_image(Line& line);
    // The pace report of the transfer that just ended (with --pace-report).
    void report(const Line& line, char command) const;
    // Silences the radio or hangs up the line when a fault falls on `offset`.
    bool fault_at(Line& line, int offset, Step& step);
    bool save();
    // A fleet: the radio that has been written and read back, or whose
    // transfer a fault broke, is unplugged (answers nothing for a second) and
    // the next one, fresh from the first image and without faults, is
    // connected; after the last one the line stays quiet.
    Step next_radio(Line& line);

    Options options_;
    Image eeprom_;
    Image first_;
    bool silent_ = false;
    int radio_ = 1;         // which radio of a fleet is connected
    bool written_ = false;  // it has had a whole write
    bool broken_ = false;   // a fault broke its last transfer
};

// Loads exactly 512 bytes; false with a reason in `error` otherwise.
bool load_image(const std::string& path, Image& image, std::string& error);
// Replaces the file through a temporary file in the same directory.
bool save_image(const std::string& path, const Image& image, std::string& error);

}  // namespace radiosim
