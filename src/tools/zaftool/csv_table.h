// The CSV tables of the fleet subcommands (channels, identities): RFC 4180
// fields written and read, the header row matched to the table's columns and
// a refusal named by row and column, so that every table is read and refused
// alike.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zaftool {

struct Record {
    int row = 0;  // 1 is the header
    std::vector<std::string> fields;
};

// A refusal of the file: where and why, in the tool's words, or with a
// message of the error file.
struct Refusal {
    int row = 0;
    int column = -1;  // a field number, or -1 for the whole row
    std::string text;
    int number = 0;  // a message of the error file, or 0
};

// A column with no name in the header: a spreadsheet writes one for every
// cell right of the table that was ever touched.
inline constexpr int kUnnamed = -1;

// A field as CSV writes it: in double quotes when it needs them.
std::string quoted(std::string_view field);
std::string lower(std::string_view text);
// One row of fields, CRLF at its end.
template <typename Fields>
std::string csv_line(const Fields& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        line += zaftool::quoted(fields[i]);
    }
    return line + "\r\n";
}

// The separator of the fields: a comma, or a semicolon when the header row
// has semicolons and no comma outside quotes (spreadsheets write that in
// languages whose decimal mark is a comma).
char separator_of(std::string_view text);
// Splits RFC 4180 text into records, fields separated by `separator`; blank
// rows are passed over. nullopt, with the refusal, for a quote out of place.
std::optional<std::vector<Record>> parse_csv(std::string_view text, char separator, Refusal& refusal);
// A table file as spreadsheets write it: a byte order mark dropped, the
// separator found (given back in `separator`), the records split.
std::optional<std::vector<Record>> read_table(std::string_view text, char& separator, Refusal& refusal);
// Which of `columns` each column of the header holds (any order, any case;
// kUnnamed for a column without a name); each of `columns` must be there
// once. `what` names the table's rows in a refusal ("a channel").
std::optional<std::vector<int>> read_header(const Record& header, std::span<const std::string_view> columns,
                                            std::string_view what, Refusal& refusal);
// Whether a row has as many fields as the header; false with the refusal.
bool row_fits(const Record& record, std::size_t columns, char separator, Refusal& refusal);
// An export command: `command` IN.ZAF|IMAGE [OUT.csv], the table that
// `text_of` makes of the data set, to OUT.csv or standard output.
int export_table(std::string_view command, std::span<const std::string> command_line, std::string (*text_of)());
// The start of an import command, `command` IN.ZAF TABLE.csv OUT.ZAF: the
// data set of IN.ZAF loaded, the table's records read. 0 to go on, or the
// exit status of a failure told on standard error.
struct ImportTable {
    std::string csv;
    std::string output;
    std::vector<Record> records;
    char separator = ',';
};
int begin_import(std::string_view command, std::span<const std::string> command_line,
                 std::span<const std::string_view> columns, ImportTable& out);
// The end of an import: the data set written to the table's output and one
// line saying how many `what` (channels, identities) it took from the table.
int end_import(const ImportTable& table, unsigned count, const char* what);
// Tells on standard error why the table `file` is refused and that nothing
// was written; returns kExitFailure.
int refuse_table(const std::string& file, const Refusal& refusal, std::span<const std::string_view> columns);

}  // namespace zaftool
