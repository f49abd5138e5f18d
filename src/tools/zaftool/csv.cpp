// export-csv and import-csv: the channels of a data set as a table for a
// spreadsheet (RFC 4180: commas, double quotes around a field that needs them,
// CRLF line ends) and back. One row per channel under a header row; the
// columns are the fields of the channel screen in its order, with the values
// as the screen shows them. An import stores every row through the channel
// screen's own checks and store, so the shared tables stay compact and a row
// that the screen would refuse is refused with the screen's message. It also
// takes what spreadsheets write: a byte order mark, LF line ends, semicolons
// between the fields, empty rows and unnamed columns right of the table.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/datafile.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "radio/values.h"
#include "screens/channel_rules.h"
#include "csv_table.h"
#include "fleet.h"
#include "zaftool.h"

namespace zaftool {

namespace {

using channel::Values;

// A CSV file of six channels is small; anything far larger is a wrong file.
constexpr std::size_t kMaxCsvBytes = 1 << 20;

// ---- Writing ---------------------------------------------------------------------

}  // namespace

std::string quoted(std::string_view field) {
    const bool needs = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needs) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

int export_table(std::string_view command, Args command_line, std::string (*text_of)()) {
    const std::string name(command);
    CommandLine line;
    if (std::string message = parse_command_line(command_line, {}, line); !message.empty())
        return usage_error(name, message);
    const std::vector<std::string>& args = line.operands;
    if (args.empty() || args.size() > 2)
        return usage_error(name, name + " needs a data file or an image, and may name the CSV file");
    if (args.size() == 2) {
        if (int err = refuse_output_onto_input(args[0], args[1])) return fail_file(err, args[1]);
    }
    std::string detail;
    if (int err = load_data_set(args[0], detail)) return fail_file(err, args[0], detail);
    const std::string text = text_of();
    if (args.size() == 1) {
        // A pipe or a file that cannot take the table is a failure, not a short table.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return fail_file(kErrFile, "standard output", std::string("cannot be written: ") + std::strerror(errno));
        return 0;
    }
    if (int err = write_file(args[1], text)) return fail_file(err, args[1]);
    return 0;
}

namespace {

std::string csv_text() {
    std::string out;
    auto line = [&out](const auto& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            out += quoted(fields[i]);
        }
        out += "\r\n";
    };
    line(kChannelColumns);
    for (const auto& row : channel_rows()) line(row);
    return out;
}

int run_export(Args command_line) { return export_table("export-csv", command_line, csv_text); }

}  // namespace

// The separator of the fields: a comma, or a semicolon when the header row
// has semicolons and no comma outside quotes (spreadsheets write that in
// languages whose decimal mark is a comma).
char separator_of(std::string_view text) {
    bool in_quotes = false;
    bool semicolon = false;
    for (char c : text) {
        if (c == '"') in_quotes = !in_quotes;
        else if (in_quotes) continue;
        else if (c == ',') return ',';
        else if (c == ';') semicolon = true;
        else if (c == '\n') break;
    }
    return semicolon ? ';' : ',';
}

// Splits RFC 4180 text into records, fields separated by `separator`. Line
// ends may be CRLF or LF; a quoted field may hold separators, quotes written
// twice and line ends; blank lines and rows of empty fields (as spreadsheets
// write them) are passed over. nullopt, with the refusal, for a quote out of
// place.
std::optional<std::vector<Record>> parse_csv(std::string_view text, char separator, Refusal& refusal) {
    std::vector<Record> records;
    Record current{1, {}};
    std::string field;
    bool quoted_field = false;  // the field began with a quote
    bool in_quotes = false;
    bool field_started = false;
    auto end_field = [&] {
        current.fields.push_back(std::move(field));
        field.clear();
        quoted_field = false;
        field_started = false;
    };
    auto end_record = [&] {
        end_field();
        const int next = current.row + 1;
        const bool blank = std::all_of(
            current.fields.begin(), current.fields.end(), [](const std::string& f) { return trimmed(f).empty(); });
        if (!blank) records.push_back(std::move(current));
        current = Record{next, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                in_quotes = false;
            }
            continue;
        }
        if (c == separator) {
            end_field();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            end_record();
        } else if (c == '"') {
            if (field_started) {
                refusal = {current.row,
                           static_cast<int>(current.fields.size()),
                           quoted_field ? "text follows the closing quote of the field"
                                        : "a quote inside a field that does not begin with one",
                           0};
                return std::nullopt;
            }
            in_quotes = quoted_field = field_started = true;
        } else {
            if (quoted_field) {
                refusal = {current.row,
                           static_cast<int>(current.fields.size()),
                           "text follows the closing quote of the field",
                           0};
                return std::nullopt;
            }
            field += c;
            field_started = true;
        }
    }
    if (in_quotes) {
        refusal = {current.row, static_cast<int>(current.fields.size()), "a quoted field is never closed", 0};
        return std::nullopt;
    }
    if (field_started || !current.fields.empty()) end_record();
    return records;
}

std::string lower(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::vector<int>> read_header(const Record& header, std::span<const std::string_view> columns,
                                            std::string_view what, Refusal& refusal) {
    std::vector<int> fields;
    std::vector<bool> seen(columns.size());
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = lower(trimmed(header.fields[i]));
        if (name.empty()) {
            fields.push_back(kUnnamed);
            continue;
        }
        const auto at = std::find_if(
            columns.begin(), columns.end(), [&](std::string_view c) { return lower(c) == name; });
        if (at == columns.end()) {
            refusal = {1, -1, "\"" + header.fields[i] + "\" is no column of " + std::string(what), 0};
            return std::nullopt;
        }
        const auto field = static_cast<std::size_t>(at - columns.begin());
        if (seen[field]) {
            refusal = {1, static_cast<int>(field), "the column is in the header twice", 0};
            return std::nullopt;
        }
        seen[field] = true;
        fields.push_back(static_cast<int>(field));
    }
    for (std::size_t f = 0; f < seen.size(); ++f) {
        if (!seen[f]) {
            refusal = {1, static_cast<int>(f), "the column is missing from the header", 0};
            return std::nullopt;
        }
    }
    return fields;
}

namespace {

bool is_whole_number(std::string_view text) {
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number with a point: "156.0125", "67", "103.5".
bool is_decimal(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto all_digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return !whole.empty() && whole.size() <= 4 && all_digits(whole) && all_digits(fraction) &&
           (point == std::string_view::npos || !fraction.empty());
}

// Why the value of a signalling flag is refused, or nothing. The channel
// screen lets a flag be set channel by channel only while the primary
// parameters give that feature to "Some channels"; with "None" or "All
// channels" every channel has it off or on. Group and status calls are
// beyond this model.
std::string flag_refusal(int field, int value) {
    const RadioData& d = radio_data();
    std::uint8_t summary = 0;
    switch (field) {
        case channel::kM16: summary = d.sum_m16; break;
        case channel::kAckOn: summary = d.sum_ack_on; break;
        case channel::kM15: summary = d.sum_m15; break;
        case channel::kFixedOn: summary = d.sum_fixed_call_on; break;
        case channel::kM05: summary = d.sum_m05; break;
        case channel::kM07: summary = d.sum_m07; break;
        default: return {};
    }
    if (summary == 2 || value == (summary == 1 ? 1 : 0)) return {};
    const std::string name(kChannelColumns[static_cast<std::size_t>(field)]);
    if (field == channel::kM05 || field == channel::kM07) return "this model has no " + lower(name) + ": Off only";
    if (d.signalling_used == 0) return "selective calling is \"Not used\" in the primary parameters: Off only";
    return name + " is \"" + (summary == 1 ? "All channels" : "None") +
           "\" in the primary parameters: " + (summary == 1 ? "On" : "Off") +
           " only (choose \"Some channels\" there to set it channel by channel)";
}

// The member of the screen's values that a flag column sets, or nullptr.
int Values::*flag_member(int field) {
    switch (field) {
        case channel::kC5: return &Values::c5;
        case channel::kM16: return &Values::m16;
        case channel::kAckOn: return &Values::ack_on;
        case channel::kM15: return &Values::m15;
        case channel::kFixedOn: return &Values::fixed_on;
        case channel::kM05: return &Values::m05;
        case channel::kM07: return &Values::m07;
        default: return nullptr;
    }
}

// Why a cell cannot be taken: a text of the tool's own, or a number of the
// channel screen's messages; neither when it is taken.
struct CellRefusal {
    std::string why;
    int message = 0;
    bool refused() const { return !why.empty() || message != 0; }
};

CellRefusal read_flag(int field, const std::string& text, int& out) {
    const std::string l = lower(text);
    if (l == "on" || l == "1") out = 1;
    else if (l == "off" || l == "0") out = 0;
    else return {"\"" + text + "\" is neither On nor Off"};
    return {flag_refusal(field, out)};
}

CellRefusal read_kind(const std::string& text, Values& v) {
    const std::string l = lower(text);
    int kind = -1;
    for (std::size_t k = 0; k < kChannelKinds.size(); ++k)
        if (l == lower(kChannelKinds[k]) || l == std::to_string(k)) kind = static_cast<int>(k);
    if (kind < 0) return {"\"" + text + "\" is none of Rx and Tx, Rx only"};
    // The screen offers no scan positions on this model.
    if (kind == channel::kScan) return {"this radio has no scan positions"};
    v.kind = kind;
    return {};
}

CellRefusal read_decimal(int field, const std::string& text, Values& v) {
    const bool frequency = field == channel::kRx || field == channel::kTx;
    if (text.find(',') != std::string::npos)
        return {"\"" + text + "\" has a decimal comma; write the " +
                (frequency ? "frequency in MHz with a point, as 156.0125" : "tone in Hz with a point, as 103.5")};
    if (!(text.empty() && field == channel::kTx) && !is_decimal(text))
        return {"\"" + text + "\" is not a " +
                (frequency ? "frequency in MHz, such as 156.0125" : "tone in Hz, such as 103.5")};
    std::string& target = field == channel::kRx      ? v.rx
                          : field == channel::kTx    ? v.tx
                          : field == channel::kToneA ? v.tone_a
                                                     : v.tone_b;
    target = text;
    return {};
}

CellRefusal read_class(const std::string& text, Values& v) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '2') return {"the class is 0, 1 or 2"};
    v.channel_class = text[0] - '0';
    // The class options that the screen offers under the data set's class.
    const int classes = radio_data().class_summary;
    const bool usable = classes == 3 ? v.channel_class != 0 : v.channel_class == classes;
    if (!usable)
        return {"class " + text + " is not offered while the data set's channel class is " +
                (classes == 3 ? std::string("mixed (1 and 2)") : std::to_string(classes))};
    return {};
}

// One cell of a named column into the screen's values.
CellRefusal read_cell(int field, const std::string& text, Values& v) {
    if (int Values::*member = flag_member(field)) return read_flag(field, text, v.*member);
    switch (field) {
        case channel::kNumber:
            if (!is_whole_number(text)) return {"", channel::msg::kNotANumber};
            v.number = std::stoi(text);
            return {};
        case channel::kKind: return read_kind(text, v);
        case channel::kRx:
        case channel::kTx:
        case channel::kToneA:
        case channel::kToneB: return read_decimal(field, text, v);
        case channel::kClass: return read_class(text, v);
        case channel::kAck: v.ack = text; return {};
        case channel::kCall: v.call = text; return {};
        default: return {};
    }
}

// One row into the values of the screen's fields; false with the refusal.
bool read_row(const Record& record, const std::vector<int>& columns, char separator, Values& v, Refusal& refusal) {
    if (!row_fits(record, columns.size(), separator, refusal)) return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int field = columns[i];
        const std::string text = trimmed(record.fields[i]);
        if (field == kUnnamed) {
            if (text.empty()) continue;
            refusal = {
                record.row,
                -1,
                "\"" + text + "\" stands in column " + std::to_string(i + 1) + ", which has no name in the header",
                0};
            return false;
        }
        if (CellRefusal cell = read_cell(field, text, v); cell.refused()) {
            refusal = {record.row, field, std::move(cell.why), cell.message};
            return false;
        }
    }
    // The channel screen offers the acknowledge only with the call decoder
    // on, and switching the decoder off switches it off.
    if (v.ack_on == 1 && v.m16 == 0) {
        refusal = {record.row,
                   channel::kAckOn,
                   "Acknowledge is On while Call decoder is Off: a channel acknowledges only the calls it "
                   "decodes (set Call decoder On, or Acknowledge Off)",
                   0};
        return false;
    }
    return true;
}

// A frequency outside the band: the band and the value as the file has it.
std::string outside_band_detail(const std::string& read) {
    const std::uint8_t band = radio_data().band;
    const auto mhz = [](std::int32_t hz) { return std::to_string(hz / 1000000); };
    return "\"" + read + "\" read; the band of the data set is " + mhz(band_base(band)) + " to " +
           mhz(band_upper(band)) + " MHz";
}

// Replaces the channels of the radio data set by the rows: every channel
// deleted as the screen deletes one, then each row checked and stored as the
// screen stores it. false with the refusal; the data set is then spoilt.
bool replace_channels(const std::vector<Record>& records, char separator, Refusal& refusal) {
    if (records.empty()) {
        refusal = {1, -1, "the file is empty: a header row is needed", 0};
        return false;
    }
    const auto columns = read_header(records[0], kChannelColumns, "a channel", refusal);
    if (!columns) return false;

    std::vector<Values> rows;
    std::array<int, 100> row_of_number{};
    for (std::size_t r = 1; r < records.size(); ++r) {
        Values v;
        if (!read_row(records[r], *columns, separator, v, refusal)) return false;
        if (v.number <= 99) {
            int& first = row_of_number[static_cast<std::size_t>(v.number)];
            if (first != 0) {
                refusal = {
                    records[r].row,
                    channel::kNumber,
                    "channel " + std::to_string(v.number) + " is in the file already, in row " + std::to_string(first),
                    0};
                return false;
            }
            first = records[r].row;
        }
        rows.push_back(std::move(v));
    }

    RadioData& d = radio_data();
    while (d.channel_count > 0) {
        if (channel_delete(d.channels[0].number) != 0) break;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Values& v = rows[r];
        const int row = records[r + 1].row;
        const Values as_read = v;
        channel::Outcome out = channel::check_channel(v);
        if (out.message == 0) out = channel::store_channel(v);
        if (out.message != 0) {
            refusal = {row, out.field, "", out.message};
            if (out.message == channel::msg::kOutsideBand && (out.field == channel::kRx || out.field == channel::kTx))
                refusal.text = outside_band_detail(out.field == channel::kRx ? as_read.rx : as_read.tx);
            return false;
        }
    }
    // The screen is not left while the start channel is missing or a scan position.
    if (const int message = channel::start_channel_check()) {
        refusal = {0, channel::kNumber, "", message};
        return false;
    }
    return true;
}

}  // namespace

int refuse_table(const std::string& file, const Refusal& r, std::span<const std::string_view> columns) {
    // Row 0: the table as a whole.
    std::string where = file + (r.row > 0 ? ": row " + std::to_string(r.row) : std::string());
    if (r.column >= 0)
        where += (r.row > 0 ? ", column " : ": column ") + std::string(columns[static_cast<std::size_t>(r.column)]);
    if (r.number != 0) {
        // After the message, in brackets, what it cannot say (the value read), when there is any.
        std::fprintf(stderr,
                     "zaftool: %s: error %03d: %s%s%s%s\n",
                     where.c_str(),
                     r.number,
                     error_text(r.number).c_str(),
                     r.text.empty() ? "" : " (",
                     r.text.c_str(),
                     r.text.empty() ? "" : ")");
    } else {
        std::fprintf(stderr, "zaftool: %s: %s\n", where.c_str(), r.text.c_str());
    }
    std::fputs("zaftool: nothing was written\n", stderr);
    return kExitFailure;
}

bool row_fits(const Record& record, std::size_t columns, char separator, Refusal& refusal) {
    if (record.fields.size() == columns) return true;
    refusal = {record.row,
               -1,
               "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
                   std::to_string(columns) +
                   (record.fields.size() > columns && separator == ','
                        ? " (a decimal comma, or a comma in a field without quotes?)"
                        : ""),
               0};
    return false;
}

std::optional<std::vector<Record>> read_table(std::string_view text, char& separator, Refusal& refusal) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a spreadsheet's byte order mark
    separator = separator_of(text);
    return parse_csv(text, separator, refusal);
}

int begin_import(std::string_view command, Args command_line, std::span<const std::string_view> columns,
                 ImportTable& out) {
    const std::string name(command);
    CommandLine line;
    if (std::string message = parse_command_line(command_line, {}, line); !message.empty())
        return usage_error(name, message);
    const std::vector<std::string>& args = line.operands;
    if (args.size() != 3) return usage_error(name, name + " needs a data file, a CSV file and the data file to write");
    const std::string& input = args[0];
    out.csv = args[1];
    out.output = args[2];
    if (int err = refuse_output_onto_input(out.csv, out.output)) return fail_file(err, out.output);
    std::string detail;
    if (int err = load_data_set(input, detail)) return fail_file(err, input, detail);

    std::string text;
    if (int err = read_input(out.csv, text, detail)) return fail_file(err, out.csv, detail);
    if (text.size() > kMaxCsvBytes) return fail_file(kErrFile, out.csv, "is far too large for a table");
    Refusal refusal;
    auto records = read_table(text, out.separator, refusal);
    if (!records) return refuse_table(out.csv, refusal, columns);
    out.records = std::move(*records);
    return 0;
}

int end_import(const ImportTable& table, unsigned count, const char* what) {
    if (int err = data_file_write(table.output)) return fail_file(err, table.output);
    std::printf("%s: %u %s from %s\n", table.output.c_str(), count, what, table.csv.c_str());
    return 0;
}

namespace {

int run_import(Args command_line) {
    ImportTable table;
    if (int status = begin_import("import-csv", command_line, kChannelColumns, table)) return status;
    const RadioData before = radio_data();
    const auto rows_before = channel_rows();
    Refusal refusal;
    if (!replace_channels(table.records, table.separator, refusal))
        return refuse_table(table.csv, refusal, kChannelColumns);

    // The same channels as before: the data set stays as it was read, its
    // tables in their order, so a file exported and imported again is the
    // same data file.
    if (channel_rows() == rows_before) radio_data() = before;
    return end_import(table, radio_data().channel_count, "channels");
}

}  // namespace

ZAFTOOL_SUBCOMMAND(export_csv, "export-csv", "IN.ZAF|IMAGE [OUT.csv]",
                   "write the channels as CSV, one row per channel (to standard output without OUT.csv)", run_export);
ZAFTOOL_SUBCOMMAND(import_csv, "import-csv", "IN.ZAF CHANNELS.csv OUT.ZAF",
                   "replace the channels of a data file by those of a CSV file, with the channel screen's checks",
                   run_import);

}  // namespace zaftool
