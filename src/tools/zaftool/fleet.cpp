/*
 * Loads a data file or image into the shared radio data set and turns that set into text: channel
 * cells, identity names and, apart from it, the note on a backup. The row and name functions read
 * whatever radio_data() holds at the time, so load_data_set has to succeed before they are called.
 */
#include "fleet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/safe_write.h"
#include "zaftool.h"

namespace zaftool {

// Indexed by the same channel constants as a ChannelRow, so the order here must follow them; a
// missing entry would compile and leave an empty header.
const std::array<std::string_view, channel::kFieldCount> kChannelColumns = {
    "Channel",
    "Kind",
    "Rx MHz",
    "Tx MHz",
    "Channel option",
    "Channel class",
    "Tone A Hz",
    "Tone B Hz",
    "Call decoder",
    "Acknowledge",
    "Ack sequence",
    "Call encoder",
    "Fixed call",
    "Call digits",
    "Group call",
    "Status call",
};
const std::array<std::string_view, 3> kChannelKinds = {"Rx and Tx", "Rx only", "Scan position"};

// The casts matter: isspace is undefined for a negative char, which a UTF-8 byte can be.
std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

std::string identity_name(std::size_t entry) {
    if (entry >= kMaxDecoderIds) return {};
    const DecoderId& id = radio_data().decoder_ids[entry];
    // strnlen stops at the array's end, since a name that fills it has no terminating NUL.
    return platform::cp437_to_utf8(std::string(id.name.data(), strnlen(id.name.data(), id.name.size())));
}

namespace {
std::string on_off(int flag) { return flag ? "On" : "Off"; }
}  // namespace

std::vector<ChannelRow> channel_rows() {
    std::vector<ChannelRow> rows;
    const RadioData& d = radio_data();
    // The second bound keeps a count larger than the table from reading past it.
    for (std::size_t i = 0; i < d.channel_count && i < d.channels.size(); ++i) {
        const channel::Values v = channel::show_values(d.channels[i].number, channel::Values{});
        ChannelRow row;
        row[channel::kNumber] = std::to_string(v.number);
        // Clamped to stay inside the three names: a kind of 5 reads "Scan position", -1 reads "Rx
        // and Tx".
        row[channel::kKind] = std::string(kChannelKinds[static_cast<std::size_t>(std::clamp(v.kind, 0, 2))]);
        row[channel::kRx] = trimmed(v.rx);
        row[channel::kTx] = trimmed(v.tx);
        row[channel::kC5] = on_off(v.c5);
        row[channel::kClass] = std::to_string(v.channel_class);
        row[channel::kToneA] = trimmed(v.tone_a);
        row[channel::kToneB] = trimmed(v.tone_b);
        row[channel::kM16] = on_off(v.m16);
        row[channel::kAckOn] = on_off(v.ack_on);
        row[channel::kAck] = v.ack;
        row[channel::kM15] = on_off(v.m15);
        row[channel::kFixedOn] = on_off(v.fixed_on);
        row[channel::kCall] = v.call;
        row[channel::kM05] = on_off(v.m05);
        row[channel::kM07] = on_off(v.m07);
        rows.push_back(std::move(row));
    }
    return rows;
}

int load_data_set(const std::string& path, std::string& detail) {
    std::string bytes;
    if (int err = read_input(path, bytes, detail)) return err;
    Image image{};
    // Content decides, not the file name: 512 bytes or a complete hex dump is an image, anything
    // else is loaded as a data file.
    if (int err = image_from_bytes(bytes, image) ? load_image(image) : load_data_file(path)) return err;
    // Runs on the set already loaded, so a refusal here does not bring back the earlier data.
    return model_check();
}

void report_backup(const BackupResult& backup) {
    if (backup.kept()) {
        std::fprintf(stderr, "zaftool: image kept as %s\n", backup.path.c_str());
        return;
    }
    // A string_view need not end in NUL, hence the explicit length in the format below.
    const std::string_view why = platform::write_error_text(backup.error);
    std::fprintf(stderr,
                 "zaftool: note: no backup of this image was kept%s%s (%.*s)\n",
                 backup.path.empty() ? "" : " in ",
                 backup.path.c_str(),
                 static_cast<int>(why.size()),
                 why.data());
}

}  // namespace zaftool
