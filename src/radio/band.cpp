/*
 * Loads the tables of one of four bands from a text file and answers lookups in them. A load finds
 * the file, reads it whole and hands the bytes to the parser, which fills one table set shared by
 * the whole file. The lookups read that set directly, so they answer from whatever the last load
 * or reset left there. Load a band before using them, and load again after the band changes.
 */
#include "radio/band.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "platform/paths.h"
#include "radio/band_scan.h"
#include "radio/radio_data.h"
#include "shell/directory.h"
#include "shell/trace.h"

namespace {

BandTables g_band;

// Indexed by band number 0 to 3, so the order matters.
constexpr const char* BAND_FILES[] = {"68-88.db", "146-174.db", "400-440.db", "430-470.db"};

constexpr int ERR_OPEN = 309;
constexpr int ERR_SHIFT_RANGES = 321;
constexpr int ERR_SECTION_I = 322;
constexpr int ERR_SECTION_N = 323;
constexpr int ERR_SECTION_V = 324;
constexpr int ERR_SECTION_T = 325;

// Reads a whole regular file; false when it cannot be opened.
bool read_file(const std::string& path, std::string& content) {
    // The check for a regular file comes first because opening a directory as a stream can succeed
    // on Linux.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Stores the low byte of each hex value, so 1FF becomes FF. Stops at the first missing value and
// returns the caller's error code; bytes stored before that stay.
int read_bytes(TextScanner& in, std::uint8_t* out, int count, int error) {
    for (int i = 0; i < count; ++i) {
        auto v = in.read_hex();
        if (!v) return error;
        out[i] = static_cast<std::uint8_t>(*v & 0xFFu);
    }
    return 0;
}

}  // namespace

// The reference is to the live tables: a later load or reset changes what its holder sees.
const BandTables& band_tables() { return g_band; }

void band_reset() { g_band = BandTables{}; }

const char* band_file_name(int band) {
    if (band < 0 || band > 3) return nullptr;
    return BAND_FILES[band];
}

// Only the ids and shift ranges are cleared here. The N, V and T tables keep their earlier values
// when the file has no such section. The first error ends the parse, and sections already read
// stay stored.
int band_file_parse(std::span<const unsigned char> bytes) {
    g_band.id1 = 0;
    g_band.id2 = 0;
    g_band.shift_ranges.fill(ShiftRange{});
    int pairs = 0;         // complete and started pairs of section S
    bool want_low = true;  // the next accepted S value is a low end

    TextScanner in(bytes);
    while (in.skip_past('@')) {
        int letter = in.get();
        if (letter < 0) break;
        // When the letter is itself a newline, skipping would swallow the following line.
        if (letter != '\n') in.skip_line();
        int err = 0;
        switch (letter) {
            case 'I': {
                // Both ids are read before either is stored, so a failed section leaves both at 0.
                std::uint32_t ids[2];
                for (int i = 0; i < 2 && !err; ++i) {
                    auto v = in.read_hex();
                    if (!v) err = ERR_SECTION_I;
                    else ids[i] = *v;
                }
                if (!err) {
                    g_band.id1 = static_cast<std::uint16_t>(ids[0]);
                    g_band.id2 = static_cast<std::uint16_t>(ids[1]);
                }
                break;
            }
            case 'N':
                err = read_bytes(in, g_band.n_groups[0].data(), 6, ERR_SECTION_N);
                if (!err) err = read_bytes(in, g_band.n_groups[1].data(), 6, ERR_SECTION_N);
                break;
            case 'V':
                err = read_bytes(in, g_band.v_groups[0].data(), 3, ERR_SECTION_V);
                if (!err) err = read_bytes(in, g_band.v_groups[1].data(), 3, ERR_SECTION_V);
                break;
            case 'T':
                // Each half: c0, c1 of rows 0 to 4, then c2, c3 of rows 0 to 4.
                for (int h = 0; h < 2 && !err; ++h) {
                    for (int part = 0; part < 2 && !err; ++part) {
                        for (int r = 0; r < 5 && !err; ++r) {
                            for (int c = 0; c < 2 && !err; ++c) {
                                auto v = in.read_double();
                                // Part 1 fills columns 2 and 3: the 11th number of a half goes to
                                // row 0, column 2.
                                if (!v) err = ERR_SECTION_T;
                                else g_band.t[h][r][2 * part + c] = *v;
                            }
                        }
                    }
                }
                break;
            case 'S':
                // The section carries no count; it ends at the first thing that is not a number.
                while (auto v = in.read_double()) {
                    // The negated test also rejects NaN. A skipped value does not flip want_low,
                    // so the next accepted one takes its place in the pair.
                    if (!(*v >= 0.0) || *v > 999.999999) continue;
                    // MHz to the nearest Hz: 145.6 gives 145600000. The limit above keeps the
                    // result within 32 bits.
                    auto hz = static_cast<std::int32_t>(*v * 1000000.0 + 0.5);
                    if (want_low) {
                        if (pairs >= SHIFT_RANGES_MAX) return ERR_SHIFT_RANGES;
                        g_band.shift_ranges[pairs].low = hz;
                        ++pairs;
                    } else {
                        // The low end has already advanced pairs, so the open pair is the one
                        // before it.
                        g_band.shift_ranges[pairs - 1].high = hz;
                    }
                    want_low = !want_low;
                }
                break;
            default: break;
        }
        if (err) return err;
    }
    return 0;
}

// A band outside 0 to 3 has no name and takes the same path as a file that cannot be opened.
int band_file_load_band(int band) {
    std::string dir;
    mmi_get_directory(DIR_SYSTEM, dir);
    const char* name = band_file_name(band);
    std::string path = dir + (name ? name : "");
    std::string content;
    bool opened = false;
    if (name) {
        if (auto native = platform::native_path(path)) {
            auto found = platform::find_path_nocase(*native);
            opened = read_file(found ? *found : *native, content);
        }
    }
    if (!opened) {
        g_band.id1 = 0;
        g_band.id2 = 0;
        g_band.shift_ranges.fill(ShiftRange{});
        mmi_debug_trace("band_file_load: cannot open %s", path.c_str());
        return ERR_OPEN;
    }
    return band_file_parse(std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
}

int band_file_load() {
    RadioData& rd = radio_data();
    int result = band_file_load_band(rd.band);
    // Copied even when the load failed, so the radio data then holds 0 for both after an open
    // error.
    rd.band_id1 = g_band.id1;
    rd.band_id2 = g_band.id2;
    return result;
}

// Returns the 1-based position of the first range holding hz, both ends included, or 0 when none
// does.
int shift_index(std::int32_t hz) {
    int result = 0;
    for (int i = 0; i < SHIFT_RANGES_MAX; ++i) {
        const ShiftRange& r = g_band.shift_ranges[i];
        if (r.low < 0 || r.high < 0) continue;  // not loaded
        if (r.low <= hz && hz <= r.high) {
            result = i + 1;
            break;
        }
    }
    mmi_debug_trace("Shift freq index is %3d", result);
    return result;
}

// Index 0 to 2 of the closest entry. A tie keeps the earlier one: raw 15 against 10, 20, 30 gives
// 0.
int band_nearest(std::span<const std::uint8_t, 3> group, int raw) {
    int best = 0;
    int best_distance = std::abs(raw - group[0]);
    for (int i = 1; i < 3; ++i) {
        int d = std::abs(raw - group[i]);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// Class 0 selects the second group and any other value the first; band_v_group follows the same
// rule.
std::span<const std::uint8_t, 6> band_n_group(int class_summary) {
    return std::span<const std::uint8_t, 6>(g_band.n_groups[class_summary == 0 ? 1 : 0]);
}

std::span<const std::uint8_t, 3> band_v_group(int class_summary) {
    return std::span<const std::uint8_t, 3>(g_band.v_groups[class_summary == 0 ? 1 : 0]);
}

// Compares only the even entries, so the result is a pair number: 2 means n[4] was closest.
int band_pair_nearest(int class_summary, int raw) {
    auto n = band_n_group(class_summary);
    const std::array<std::uint8_t, 3> even{n[0], n[2], n[4]};
    return band_nearest(even, raw);
}

int band_level_nearest(int class_summary, int raw) { return band_nearest(band_v_group(class_summary), raw); }

namespace {
// Limits to 0 to 127 before the cast, since converting an out-of-range double is undefined.
// Fractions are dropped: 12.9 gives 12.
std::uint8_t held_value(double v) {
    if (!(v > 0.0)) return 0;  // negative or not a number
    if (v >= 127.0) return 127;
    return static_cast<std::uint8_t>(v);
}
}  // namespace

void band_first_values(int ms, int fp15_mode, int fp07_b6, int fp12_b67, std::uint8_t& first_tone,
                       std::uint8_t& first_sub) {
    int h = (fp15_mode == 2 || fp15_mode == 5) ? 1 : 0;
    // With fp07_b6 at 1, fp12_b67 of 2 picks row 3, and values above 3 stay on row 4. Otherwise
    // row 0 is used.
    int r = fp07_b6 == 1 ? std::clamp(fp12_b67 + 1, 0, 4) : 0;
    const auto& c = g_band.t[h][r];
    double x = ms;
    // A straight line in ms, scaled down by ten: ms 100 with coefficients 2 and 50 gives 250 / 10
    // = 25.
    first_tone = held_value((x * c[0] + c[1]) / 10.0);
    first_sub = held_value((x * c[2] + c[3]) / 10.0);
}
