#include "fleet.h"

#include <cstdio>

#include "platform/safe_write.h"
#include "zaftool.h"

namespace zaftool {

int load_data_set(const std::string& path) {
    Image image{};
    const int err = read_image_file(path, image);
    if (err == kErrImageForm) return load_data_file(path);
    if (err != 0) return err;
    if (int e = load_image(image)) return e;
    return model_check();
}

void report_backup(const BackupResult& backup) {
    if (backup.kept()) {
        std::fprintf(stderr, "zaftool: image kept as %s\n", backup.path.c_str());
        return;
    }
    const std::string_view why = platform::write_error_text(backup.error);
    std::fprintf(stderr, "zaftool: note: no backup of this image was kept%s%s (%.*s)\n",
                 backup.path.empty() ? "" : " in ", backup.path.c_str(), static_cast<int>(why.size()),
                 why.data());
}

}  // namespace zaftool
