// The terminal backend's key decoding on a real (pseudo-)terminal: the
// sequences xterm and the Linux console send become the PC's keys.
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vterm_harness.h"

namespace {

using e2e::VtermHarness;

struct Expect {
    const char* key;  // a key name of the harness, or raw bytes when it starts with '='
    int ascii;
    int scan;
    int keys = 1;  // how many keys the bytes make; the last one is checked
};

// Keys both terminals send, and what each must become.
const std::vector<Expect> kCommon = {
    {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},
    {"F3", 0, 0x3D},
    {"F4", 0, 0x3E},
    {"F5", 0, 0x3F},
    {"F6", 0, 0x40},
    {"F7", 0, 0x41},
    {"F8", 0, 0x42},
    {"F9", 0, 0x43},
    {"F10", 0, 0x44},
    {"F11", 0, 0x85},
    {"F12", 0, 0x86},
    {"Up", 0, 0x48},
    {"Down", 0, 0x50},
    {"Left", 0, 0x4B},
    {"Right", 0, 0x4D},
    {"Home", 0, 0x47},
    {"End", 0, 0x4F},
    {"PgUp", 0, 0x49},
    {"PgDn", 0, 0x51},
    {"Ins", 0, 0x52},
    {"Del", 0, 0x53},
    {"Alt-K", 0, 0x25},
    {"Alt-S", 0, 0x1F},
    {"Esc", 27, 0x01},
    {"Enter", 13, 0x1C},
    {"Backspace", 8, 0x0E},
    {"Tab", 9, 0x0F},
    {"Shift-Tab", 0, 0x0F},
    {"Shift-F4", 0, 0x57},
    {"Shift-F10", 0, 0x5D},
    {"Ctrl-Q", 17, 0x10},
    {"Ctrl-S", 19, 0x1F},
    {"Ctrl-Z", 26, 0x2C},
    {"Ctrl-D", 4, 0x20},  // raw: no flow control, no signals
    {"=a", 'a', 0x1E},
    {"=K", 'K', 0x25},
    {"=\003", 3, 0x2E},          // typed, Ctrl-C
    {"=\033\033", 27, 0x01, 2},  // ESC ESC: two Escs

    {"=\xC2\xA3", 0x9C, 0},
    {"=\xC3\xA9", 0x82, 0},  // pound sign, e acute
    {"=\xE2\x82\xAC"
     "x",
     'x',
     0x2D},                  // euro: no CP437 form, dropped
    {"=\033[99~", 0, 0xFF},  // unknown sequence: one unknown key
};

class KeyDecoding : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyDecoding, TerminalSequencesBecomePcKeys) {
    std::vector<Expect> keys = kCommon;
    if (std::string(GetParam()) == "linux") {
        keys.push_back({"Shift-F3", 0, 0x56});
    } else {
        keys.push_back({"Shift-F1", 0, 0x54});
        keys.push_back({"Shift-F3", 0, 0x56});
    }

    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("screendemo"), "--keys"}, GetParam()));
    ASSERT_TRUE(term.wait_for_text("KEYS READY"));
    int count = 0;
    for (const Expect& k : keys) {
        std::string name = k.key;
        if (name[0] == '=') {
            term.send(name.substr(1));
        } else {
            ASSERT_TRUE(term.send_key(name)) << name;
        }
        count += k.keys;
        std::string want = "#" + std::to_string(count) + " ascii=" + std::to_string(k.ascii) +
                           " scan=" + std::to_string(k.scan);
        EXPECT_TRUE(term.wait_for_text(want + " ", 3000)) << name << ": want " << want << ", screen shows\n"
                                                          << term.row_text(2);
        if (term.screen_text().find("#" + std::to_string(count) + " ") == std::string::npos) break;
    }
    term.send("\030");  // Ctrl-X ends
    int status = 0;
    ASSERT_TRUE(term.wait_exit(5000, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Terms, KeyDecoding, ::testing::Values("xterm-256color", "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "linux" ? "linux" : "xterm";
                         });

}  // namespace
