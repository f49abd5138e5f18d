// What differs between two radio data sets, one line per difference in the
// words a technician reads ("channel 2: Rx 156.01250 MHz -> 150.25000 MHz"):
// channels added, removed and changed field by field, then the parameters by
// the screen that sets them, then the tables. zaftool diff and write
// --show-changes print these lines; the write frame lists them for what a
// write changes in the radio.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "radio/radio_data.h"

// A data set as the comparison sees it: a copy, with the fields of each
// channel (by number) as the channel screen shows them.
struct DataSetSide {
    using ChannelTexts = std::array<std::string, 15>;
    RadioData data;
    std::map<int, ChannelTexts> channels;
};

// The radio data set as it is now (the texts need its band loaded).
DataSetSide data_set_side();

// The radio data set as a radio holds it once written with identity entry
// `identity`: encoded and decoded again (the further identities and the
// administration texts stay in the data file). The radio data set is left
// as it was. 0, or the encoding's message number.
int data_set_side_as_written(std::uint8_t identity, DataSetSide& side);

// The differences from `a` to `b`, in order: channels, parameters, tables.
std::vector<std::string> data_set_differences(const DataSetSide& a, const DataSetSide& b);

// The name of administration text `index` as the administration screen labels
// it: "Customer" ... "Radio site" for the short texts, "Notes line 1" to 5.
std::string radio_admin_text_name(std::size_t index);
