// Backups of the images that go over the line: every image read from a radio
// and every image written into one is kept, byte for byte, in the folder
// "images" of the working directory, named by the local time and the way it
// went ("2026-12-24T10-31-07-read.bin", "2026-12-24T10-31-07-write-2.bin" for
// the second image of the same second). The folder keeps the newest
// kBackupsKept backups; files of other names in it are never touched.
//
// A backup that cannot be written never stops a transfer: the caller only
// tells the technician that none was kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/safe_write.h"
#include "radio/radio_data.h"

inline constexpr std::string_view kBackupFolder = "images";
inline constexpr std::size_t kBackupsKept = 200;

enum class BackupWay : std::uint8_t { read, write };

struct BackupResult {
    platform::WriteError error = platform::WriteError::none;
    std::string path;  // the backup written, or the one that could not be
    bool kept() const { return error == platform::WriteError::none; }
};

// Keeps `image` as a new backup and removes the oldest beyond kBackupsKept.
BackupResult image_backup_keep(std::span<const std::uint8_t, kImageSize> image, BackupWay way);

// The native path of the backup folder (with no final '/'); empty when the
// working directory names no host directory.
std::string image_backup_folder();

// The backup file name for local time `when`, way `way` and number `sequence`
// within its second (1: no suffix).
std::string image_backup_name(std::time_t when, BackupWay way, int sequence);

// The backups in `folder`, oldest first (file names only).
std::vector<std::string> image_backups(const std::string& folder);
