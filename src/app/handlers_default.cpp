// Empty handlers for the screens whose handlers are not written yet: every
// event answers 0, so the frame is shown and left as its file says. Each is
// weak, so the screen's real handler, wherever it is defined, takes its place.
#include "shell/handlers.h"

__attribute__((weak)) int admin_handler(int) { return 0; }
__attribute__((weak)) int channel_handler(int) { return 0; }
__attribute__((weak)) int chdir_handler(int) { return 0; }
__attribute__((weak)) int colour_handler(int) { return 0; }
__attribute__((weak)) int config_handler(int) { return 0; }
__attribute__((weak)) int data_handler(int) { return 0; }
__attribute__((weak)) int ddisk_handler(int) { return 0; }
__attribute__((weak)) int decoder_handler(int) { return 0; }
__attribute__((weak)) int dir_handler(int) { return 0; }
__attribute__((weak)) int download_handler(int) { return 0; }
__attribute__((weak)) int edit_handler(int) { return 0; }
__attribute__((weak)) int emerge_handler(int) { return 0; }
__attribute__((weak)) int encoder_handler(int) { return 0; }
__attribute__((weak)) int fdisk_handler(int) { return 0; }
__attribute__((weak)) int format_handler(int) { return 0; }
__attribute__((weak)) int help_handler(int) { return 0; }
__attribute__((weak)) int main_handler(int) { return 0; }
__attribute__((weak)) int mainm_handler(int) { return 0; }
__attribute__((weak)) int mask_handler(int) { return 0; }
__attribute__((weak)) int primary_handler(int) { return 0; }
__attribute__((weak)) int print_handler(int) { return 0; }
__attribute__((weak)) int qwkor_handler(int) { return 0; }
__attribute__((weak)) int rdisk_handler(int) { return 0; }
__attribute__((weak)) int scanner_handler(int) { return 0; }
__attribute__((weak)) int signal_handler(int) { return 0; }
__attribute__((weak)) int speaker_handler(int) { return 0; }
__attribute__((weak)) int squelch_handler(int) { return 0; }
__attribute__((weak)) int tdisk_handler(int) { return 0; }
__attribute__((weak)) int upload_handler(int) { return 0; }
__attribute__((weak)) int user_handler(int) { return 0; }
__attribute__((weak)) int variant_handler(int) { return 0; }
__attribute__((weak)) int wdisk_handler(int) { return 0; }
