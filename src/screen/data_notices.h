// The data set in the words of the screens: a few words for the notices that
// confirm what an operation did with it ("6 channels, 146-174 MHz", texts of
// "zafkor\\\\misc"), and the consistency check with its finding in a box.
// The radio model below knows no texts; it gives numbers, these give words.
#pragma once

#include <string>

#include "radio/radio_data.h"

// Texts of "zafkor\\\\misc" that confirm an operation on the title line.
namespace notice_text {
inline constexpr int kRadioRead = 1100;         // %0 the data set
inline constexpr int kRadioWritten = 1101;      // %0 the data set
inline constexpr int kFileRead = 1102;          // %0 the file, %1 the data set
inline constexpr int kFileSaved = 1103;         // %0 the file
inline constexpr int kFileDeleted = 1104;       // %0 the file
inline constexpr int kFileCopied = 1105;        // %0 the file, %1 the directory it went to
inline constexpr int kNewDataSet = 1106;        // %0 the band
inline constexpr int kOneChannel = 1107;        // %1 the band
inline constexpr int kChannels = 1108;          // %0 the count, %1 the band
inline constexpr int kBand = 1109;              // %0 "146-174"
inline constexpr int kDirectoryChanged = 1114;  // %0 the new data directory
inline constexpr int kMainEsc = 1116;           // Esc on the main menu: how to leave
inline constexpr int kDiskMenuEsc = 1117;       // Esc on the disk menu: how to go back
}  // namespace notice_text

// "146-174 MHz": the band of the data set.
std::string radio_band_text(const RadioData& data);
// "6 channels, 146-174 MHz".
std::string radio_data_summary(const RadioData& data);

// Consistency check before writing (radio_data_check_number, radio/tables.h):
// 0 or the number of the first finding, shown in an error window of
// "zafkor\\zafkor".
int radio_data_check();
