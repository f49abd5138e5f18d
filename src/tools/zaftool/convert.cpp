// decode, encode and check: images to data files and back.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/datafile.h"
#include "radio/tables.h"
#include "zaftool.h"

namespace zaftool {

namespace {

int run_decode(Args args) {
    if (args.size() != 2) return usage_error("decode", "decode needs an image file and a data file");
    if (int err = refuse_output_onto_input(args[0], args[1])) return fail(err);
    Image image{};
    if (int err = read_image_file(args[0], image)) return fail(err);
    if (int err = load_image(image)) return fail(err);
    // As when reading a radio: this programmer serves the smaller model only.
    if (int err = model_check()) return fail(err);
    if (int err = data_file_write(args[1])) return fail(err);
    return 0;
}

int run_encode(Args args) {
    std::string in, out;
    long identity = 0;
    bool hex = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--hex") {
            hex = true;
        } else if (a == "--identity") {
            if (i + 1 >= args.size()) return usage_error("encode", "--identity needs a number");
            const std::string& v = args[++i];
            char* end = nullptr;
            identity = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || identity < 0 || identity >= static_cast<long>(kMaxDecoderIds)) {
                return usage_error("encode", "--identity needs a number from 0 to 99");
            }
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage_error("encode", "too many arguments");
        }
    }
    if (in.empty() || out.empty()) return usage_error("encode", "encode needs a data file and an image file");
    if (int err = refuse_output_onto_input(in, out)) return fail(err);
    if (int err = load_data_file(in)) return fail(err);
    const RadioData& d = radio_data();
    if (d.decoder_id_count > 0 && identity >= d.decoder_id_count) {
        return usage_error("encode", "--identity names an entry beyond the decoder identity list");
    }
    if (int err = radio_data_check_number()) return fail(err);
    Image image{};
    if (int err = radio_image_encode(static_cast<std::uint8_t>(identity), 1, image)) return fail(err);
    std::string bytes = hex ? hex_dump(image) : std::string(image.begin(), image.end());
    if (int err = write_file(out, bytes)) return fail(err);
    return 0;
}

int run_check(Args args) {
    if (args.size() != 1) return usage_error("check", "check needs one data file");
    if (int err = load_data_file(args[0])) return fail(err);
    if (int err = radio_data_check_number()) return fail(err);
    std::printf("%s: consistent, ready to be written to a radio\n", args[0].c_str());
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(decode, "decode", "IMAGE OUT.ZAF",
                   "decode a 512-byte image (raw or hex dump) into a data file", run_decode);
ZAFTOOL_SUBCOMMAND(encode, "encode", "IN.ZAF OUT [--identity N] [--hex]",
                   "check a data file and encode it into an image (raw, or hex dump with --hex)",
                   run_encode);
ZAFTOOL_SUBCOMMAND(check, "check", "IN.ZAF", "run the consistency check on a data file", run_check);

}  // namespace zaftool
