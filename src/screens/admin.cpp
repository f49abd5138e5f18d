// The administration screen ("zafkor\\admin"): the 21 texts that go with a
// data set (customer, radio, notes), never written into the radio. Strings 0
// to 15 hold 17 characters, 16 to 20 hold 57; a longer text is cut where it
// is stored, so no string is ever overrun.
#include <algorithm>
#include <cstring>

#include "screen/kit.h"
#include "screens/fixed_screens.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace admin_screen {

namespace {

bool valid(int n) { return n >= 0 && n < FIELDS; }

int before() {
    const RadioData& d = radio_data();
    for (int n = 0; n < FIELDS; ++n) kit::put_field_text(n, text_of(d, n));
    return 0;
}

int save() {
    RadioData& d = radio_data();
    for (int n = 0; n < FIELDS; ++n) put_text(d, n, kit::field_text(n));
    return 0;
}

}  // namespace

std::size_t text_max(int n) { return n < static_cast<int>(kAdminShortCount) ? kAdminShortMax : kAdminLongMax; }

std::string text_of(const RadioData& d, int n) {
    if (!valid(n)) return {};
    const auto& s = d.admin_text[static_cast<std::size_t>(n)];
    const auto end = std::find(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(text_max(n)), '\0');
    return std::string(s.begin(), end);
}

void put_text(RadioData& d, int n, std::string_view text) {
    if (!valid(n)) return;
    auto& s = d.admin_text[static_cast<std::size_t>(n)];
    const std::size_t length = std::min(text.size(), text_max(n));
    s.fill('\0');
    std::memcpy(s.data(), text.data(), length);
}

}  // namespace admin_screen

int admin_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return admin_screen::before();
        case event::SAVE: return admin_screen::save();
        default: return 0;
    }
}
