/*
 * Puts the band and channel count of a data set into words for the notices, and shows the finding
 * of the consistency check in an error window.
 */
#include "screen/data_notices.h"

#include <string_view>

#include "radio/band.h"
#include "radio/tables.h"
#include "screen/kit.h"
#include "screen/message.h"

std::string radio_band_text(const RadioData& data) {
    const char* file = band_file_name(data.band);
    if (!file) return {};
    // The band's file is named by its range: "146-174.db".
    std::string_view range(file);
    if (const std::size_t dot = range.find('.'); dot != std::string_view::npos) range = range.substr(0, dot);
    return kit::misc_text(notice_text::kBand, {std::string(range)});
}

std::string radio_data_summary(const RadioData& data) {
    const int count = data.channel_count;
    // Both texts get the same two substitutions, so %1 is the band in either, though the singular
    // one needs no count.
    return kit::misc_text(count == 1 ? notice_text::kOneChannel : notice_text::kChannels,
                          {std::to_string(count), radio_band_text(data)});
}

int radio_data_check() {
    const int number = radio_data_check_number();
    if (number != 0) mmi_error_window("zafkor\\\\zafkor", {}, number);
    return number;
}
