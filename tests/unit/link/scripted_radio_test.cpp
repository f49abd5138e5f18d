// Answers that the simulator never gives, from a radio scripted byte by byte
// on a pseudo-terminal of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "link/port.h"
#include "link/protocol.h"
#include "platform/env.h"

namespace {

// The radio end: for every byte received, `answer` gives the bytes to send.
class ScriptedRadio {
public:
    using Answer = std::function<std::vector<std::uint8_t>(std::uint8_t)>;
    explicit ScriptedRadio(Answer answer) : answer_(std::move(answer)) {
        struct termios raw {};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&master_, &slave_, name, &raw, nullptr) == 0) path_ = name;
        thread_ = std::thread([this] { loop(); });
    }
    ~ScriptedRadio() {
        stop_ = true;
        thread_.join();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& path() const { return path_; }
    int received() const { return received_; }

private:
    void loop() {
        while (!stop_) {
            struct pollfd p {
                master_, POLLIN, 0
            };
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            std::uint8_t byte = 0;
            if (::read(master_, &byte, 1) != 1) continue;
            ++received_;
            for (std::uint8_t out : answer_(byte)) (void)!::write(master_, &out, 1);
        }
    }

    Answer answer_;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> received_{0};
    std::thread thread_;
};

class ScriptedLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_env("ZAF_BYTE_TIMEOUT_MS", "100");
        prog_port_reset();
    }
    void TearDown() override {
        prog_port_reset();
        platform::unset_env("PROG_PORT");
        platform::unset_env("ZAF_BYTE_TIMEOUT_MS");
    }
    void attach(const ScriptedRadio& radio) {
        platform::set_env("PROG_PORT", radio.path());
        ASSERT_EQ(prog_port_open(), 0) << prog_port_error_text();
    }
};

ScriptedRadio::Answer reply(std::uint8_t command, std::vector<std::uint8_t> bytes) {
    return [command, bytes](std::uint8_t got) { return got == command ? bytes : std::vector<std::uint8_t>{}; };
}

}  // namespace

TEST_F(ScriptedLinkTest, AnswersToTheShortCommands) {
    struct Case {
        std::uint8_t command;
        std::uint8_t answer;
        std::uint16_t expected;
        int value;  // the digit returned, -1 when not checked
    };
    const Case cases[] = {
        {'e', '5' | 0x80, 0, 5},  // bit 7 ignored
        {'e', 'x', 338, -1},
        {'e', ':', 338, -1},
        {'m', '3' | 0x80, 0, 3},
        {'m', 'm' | 0x80, 330, -1},  // an echo of m, bit 7 ignored, is no answer
        {'m', 'Z', 341, -1},
        {'m', 0x00, 341, -1},
        {'s', 's', 0, -1},
        {'s', 'S', 330, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << char(c.command) << " answer " << int(c.answer));
        ScriptedRadio radio(reply(c.command, {c.answer}));
        attach(radio);
        std::uint8_t value = 99;
        std::uint16_t result = c.command == 'e'   ? radio_query_kind(value)
                               : c.command == 'm' ? radio_check(value)
                                                  : radio_squelch();
        EXPECT_EQ(result, c.expected);
        if (c.value >= 0) {
            EXPECT_EQ(value, c.value);
        }
        prog_port_reset();
    }
}

// The first read of a command waits only the short discard limit; the
// answer itself gets the whole limit per byte. A radio that answers well
// after the discard limit is still heard, and one that stays silent ends
// with 330 and its reason.
TEST_F(ScriptedLinkTest, AnswerAfterTheDiscardLimitIsTakenAndSilenceIsNoAnswer) {
    platform::set_env("ZAF_BYTE_TIMEOUT_MS", "5000");
    platform::set_env("ZAF_DISCARD_TIMEOUT_MS", "1");
    ScriptedRadio radio([](std::uint8_t got) -> std::vector<std::uint8_t> {
        if (got != 'm') return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return {'4'};
    });
    attach(radio);
    std::uint8_t digit = 0;
    EXPECT_EQ(radio_check(digit), 0);
    EXPECT_EQ(digit, 4);

    platform::set_env("ZAF_BYTE_TIMEOUT_MS", "100");
    ASSERT_EQ(prog_port_open(), 0);
    std::uint8_t kind = 0;
    EXPECT_EQ(radio_query_kind(kind), 330);  // e is never answered
    EXPECT_EQ(radio_last_failure().kind, LinkFailure::no_answer);
    EXPECT_NE(radio_failure_text().find("does not answer"), std::string::npos);
    platform::unset_env("ZAF_DISCARD_TIMEOUT_MS");
}

TEST_F(ScriptedLinkTest, WriteAcceptsTheCommandEchoWithBit7Set) {
    bool in_write = false;
    ScriptedRadio radio([&](std::uint8_t got) -> std::vector<std::uint8_t> {
        if (!in_write && got == 'p') {
            in_write = true;
            return {'p' | 0x80};
        }
        return in_write ? std::vector<std::uint8_t>{got} : std::vector<std::uint8_t>{};
    });
    attach(radio);
    std::array<std::uint8_t, 512> image{};
    EXPECT_EQ(radio_write_image(image), 0);
    EXPECT_EQ(radio.received(), 1 + 4 + 511);
}

TEST_F(ScriptedLinkTest, WrongHeaderEchoStopsBeforeAnyData) {
    int header_bytes = 0;
    bool in_write = false;
    ScriptedRadio radio([&](std::uint8_t got) -> std::vector<std::uint8_t> {
        if (!in_write) {
            in_write = got == 'p';
            return in_write ? std::vector<std::uint8_t>{'p'} : std::vector<std::uint8_t>{};
        }
        // The third header byte (count, high byte) comes back wrong.
        return {static_cast<std::uint8_t>(++header_bytes == 3 ? got ^ 0x10 : got)};
    });
    attach(radio);
    std::array<std::uint8_t, 512> image{};
    EXPECT_EQ(radio_write_image(image), 330);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(radio.received(), 1 + 3);
}
