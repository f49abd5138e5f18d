// export-ids and import-ids: the decoder identities of a data set as a CSV
// table (columns Entry, Name, Digits; entry 0 is the radio's own identity,
// 1 to 99 the further identities) and back. An import checks every row with
// the further-identities screen's rules and messages and replaces the list
// only when all of them pass; a refused row writes nothing.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/datafile.h"
#include "platform/cp437.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "screens/identity_rules.h"
#include "csv_table.h"
#include "fleet.h"
#include "zaftool.h"

namespace zaftool {

namespace {

constexpr std::array<std::string_view, 3> kIdColumns = {"Entry", "Name", "Digits"};
constexpr int kEntry = 0;
constexpr int kName = 1;
constexpr int kDigits = 2;

std::string ids_text() {
    std::string out = csv_line(kIdColumns);
    const RadioData& d = radio_data();
    for (std::size_t i = 0; i < d.decoder_id_count && i < d.decoder_ids.size(); ++i) {
        const std::array<std::string, 3> row = {
            std::to_string(i), identity_name(i), digits_to_text(d.decoder_ids[i].digits, 5)};
        out += csv_line(row);
    }
    return out;
}

int run_export_ids(Args command_line) { return export_table("export-ids", command_line, ids_text); }

// One identity as the import stores it.
struct IdRow {
    int row = 0;
    std::string name;  // code page 437, cut where the data set stores it
    std::array<std::uint8_t, 5> digits{};
};

// A cell quoted in a refusal: no control character or stray byte of the
// file reaches the terminal.
std::string shown(std::string_view cell) {
    return "\"" + platform::cp437_to_utf8(platform::host_name_to_cp437(cell)) + "\"";
}

// The row's cells into an identity; false with the refusal.
bool read_id_row(const Record& record, const std::vector<int>& columns, char separator, long& entry, IdRow& out,
                 Refusal& refusal) {
    if (!row_fits(record, columns.size(), separator, refusal)) return false;
    out.row = record.row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        const std::string text = trimmed(record.fields[i]);
        auto refuse = [&](std::string why, int number = 0) {
            refusal = {record.row, column, std::move(why), number};
            return false;
        };
        if (column == kUnnamed) {
            if (text.empty()) continue;
            refusal = {
                record.row,
                -1,
                "\"" + text + "\" stands in column " + std::to_string(i + 1) + ", which has no name in the header",
                0};
            return false;
        }
        if (column == kEntry) {
            const auto value = parse_identity(text);
            if (!value) return refuse(shown(text) + " is no entry: 0 (the own identity) to 99");
            entry = *value;
        } else if (column == kName) {
            // A character the stored name cannot hold, or a file not in UTF-8 (a spreadsheet's
            // plain "CSV" in a Western locale is Windows-1252), would become '?' unseen.
            const std::string name = platform::utf8_to_cp437(text);
            if (std::count(name.begin(), name.end(), '?') != std::count(text.begin(), text.end(), '?'))
                return refuse(shown(text) +
                              ": a character at ? is not UTF-8 or has no place in a name (save the table "
                              "as CSV UTF-8)");
            out.name = name.substr(0, kDecoderNameMax);
        } else {
            std::string digits = text;
            // The screen's field holds five; a longer value is refused, never cut to another
            // identity. A spreadsheet that took the column for numbers drops leading zeros.
            if (digits.size() != 5)
                return refuse(shown(text) + " read, " + std::to_string(digits.size()) +
                                  " characters; an identity has five digits (a spreadsheet drops leading "
                                  "zeros unless the column is text)",
                              identity::msg::kBadIdentity);
            for (char& c : digits)
                if (const int error = identity::character_check(c)) return refuse("", error);
            if (const int error = identity::digits_check(digits, out.digits)) return refuse("", error);
        }
    }
    return true;
}

// The rows into the identity list of the radio data set: entry 0 replaces
// the own identity, the further entries must run from 1 without a gap.
bool replace_identities(const std::vector<Record>& records, char separator, Refusal& refusal) {
    if (records.empty()) {
        refusal = {1, -1, "the file is empty: a header row is needed", 0};
        return false;
    }
    const auto columns = read_header(records[0], kIdColumns, "an identity list", refusal);
    if (!columns) return false;
    std::map<long, IdRow> entries;
    for (std::size_t r = 1; r < records.size(); ++r) {
        long entry = 0;
        IdRow id;
        if (!read_id_row(records[r], *columns, separator, entry, id, refusal)) return false;
        if (const auto twice = entries.find(entry); twice != entries.end()) {
            refusal = {records[r].row,
                       kEntry,
                       "entry " + std::to_string(entry) + " is in the file already, in row " +
                           std::to_string(twice->second.row),
                       0};
            return false;
        }
        entries.emplace(entry, std::move(id));
    }
    const long last = entries.empty() ? 0 : entries.rbegin()->first;
    for (long e = 1; e < last; ++e) {
        if (!entries.count(e)) {
            refusal = {entries.at(last).row,
                       kEntry,
                       "entry " + std::to_string(e) + " is missing: the further identities run from 1 to " +
                           std::to_string(last) + " without a gap",
                       0};
            return false;
        }
    }
    RadioData& d = radio_data();
    for (std::size_t e = 1; e < d.decoder_ids.size(); ++e) {
        d.decoder_ids[e].digits.fill(kDigitUnset);
        d.decoder_ids[e].name.fill('\0');
    }
    for (const auto& [entry, id] : entries) {
        DecoderId& stored = d.decoder_ids[static_cast<std::size_t>(entry)];
        stored.digits = id.digits;
        stored.name.fill('\0');
        std::memcpy(stored.name.data(), id.name.data(), id.name.size());
    }
    d.decoder_id_count = static_cast<std::uint8_t>(last + 1);
    return true;
}

int run_import_ids(Args command_line) {
    ImportTable table;
    if (int status = begin_import("import-ids", command_line, kIdColumns, table)) return status;
    Refusal refusal;
    if (!replace_identities(table.records, table.separator, refusal))
        return refuse_table(table.csv, refusal, kIdColumns);
    return end_import(table, radio_data().decoder_id_count, "identities");
}

}  // namespace

ZAFTOOL_SUBCOMMAND(export_ids, "export-ids", "IN.ZAF|IMAGE [OUT.csv]",
                   "write the decoder identities as CSV: Entry (0 is the own identity), Name, Digits", run_export_ids);
ZAFTOOL_SUBCOMMAND(import_ids, "import-ids", "IN.ZAF IDS.csv OUT.ZAF",
                   "replace the decoder identities of a data file by those of a CSV file, with the screen's checks",
                   run_import_ids);

}  // namespace zaftool
