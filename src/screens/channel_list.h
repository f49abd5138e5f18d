// The side lists of the channel screens: the lines of the channel list, the
// sub-audio tone list, the acknowledge list and the fixed-call list, the list
// texts of "zafkor\\\\misc" they are headed and filled with, and putting one
// list into the frame's menu as the pick list beside the form.
//
// The lines are built from the radio data set alone, so the channel screen
// and the scanner screen show the same channel list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace channel_list {

// Which list the side list shows; None also means "out of date".
enum class Kind { None = 0, Channels = 1, Tones = 2, Acks = 3, FixedCalls = 4 };

// Texts 2 to 9 of "zafkor\\\\misc": the list titles and the words of the
// channel list.
struct Texts {
    std::string channels;     // 2: title of the channel list
    std::string tones;        // 3: title of the tone list
    std::string fixed_calls;  // 4: title of the fixed-call list
    std::string acks;         // 5: title of the acknowledge list
    std::string scan;         // 6: a scan position
    std::string current;      // 8: the channel on the form
    std::string fresh;        // 9: the new channel
};

// Reads the texts (an unreadable text stays empty, after the engine's report).
Texts load_texts();

// The 38 standard sub-audio tones in 1/10 Hz, in the order the list shows them.
inline constexpr std::array<std::uint16_t, 38> kStandardTones = {
    670,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273,
    1318, 1365, 1413, 1462, 1514, 1567, 1622, 1679, 1738, 1799, 1862, 1928, 2035, 2107, 2181, 2257, 2336, 2418, 2503};

// One line per entry of `channels` in table order: "%2d  " and the number,
// then text 8 for the channel numbered `current`, text 6 for a scan
// position, else the Rx and Tx frequency texts (9 blanks for a channel
// without Tx frequency). When `new_number` is 0 to 99, a line "%2d  " and
// text 9 for it stands before the first entry with a larger number, or last.
std::vector<std::string> channel_lines(const Texts& texts, int current, int new_number = -1);
// The standard tones as "%5.1f Hz", then each tone of `subaudio_tones` that
// lies more than 0.1 Hz from every standard tone, in table order.
std::vector<std::string> tone_lines();
// The acknowledge sequences / fixed calls as digit text; one empty line when
// there is none.
std::vector<std::string> ack_lines();
std::vector<std::string> fixed_call_lines();

// The lines become the options of the frame's menu, headed by `title`, shown
// 10 rows at a time; the first option is current.
void put_menu(std::string_view title, const std::vector<std::string>& lines);
// Builds and places the menu window again, for a list changed while the form runs.
void show_menu();

}  // namespace channel_list
