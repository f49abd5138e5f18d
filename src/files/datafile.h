// Radio data files: the whole radio data set, including what never goes to the
// radio (administration texts, the decoder identity list), as a text file of
// ten sections of upper-case hexadecimal numbers with "\r\n" line ends.
// Texts keep their CP437 bytes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "radio/radio_data.h"

// Writes radio_data() to the file: 0, an error of the band file, a message of
// write_msg (the file or its directory write-protected, disk full, ...) or 302
// (cannot be written otherwise). The new content goes to a temporary file in
// the same directory that then replaces the old file, so a failed write leaves
// an existing file as it was.
int data_file_write(std::string_view path);
// Reads the file into radio_data(): 0, 302 (cannot be opened), 346 (no data
// file: no fixed parameter block; nothing changed), 310 to 319 (a section
// does not hold the expected values) or an error of the band file.
// The data set is not cleared first; on a section failure it is partly
// overwritten.
int data_file_read(std::string_view path);

// The file content for radio_data() with the band values loaded now.
std::string data_file_format();
// Reading from bytes in memory; `load` loads the band file at the end.
int data_file_parse(std::span<const unsigned char> bytes, BandLoader load = band_file_load);
