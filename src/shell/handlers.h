// The frame handlers of the library "zafkor", one per screen. Each takes an
// event code and answers with a 16-bit result whose meaning depends on the
// event. The handlers are defined by the link, disk and screen modules and
// bound to their frame names by the application's frame table.
#pragma once

int admin_handler(int event);
int channel_handler(int event);
int chdir_handler(int event);
int colour_handler(int event);
int config_handler(int event);
int data_handler(int event);
int ddisk_handler(int event);
int decoder_handler(int event);
int dir_handler(int event);
int download_handler(int event);
int edit_handler(int event);
int emerge_handler(int event);
int encoder_handler(int event);
int fdisk_handler(int event);
int format_handler(int event);
int help_handler(int event);
int main_handler(int event);
int mainm_handler(int event);
int mask_handler(int event);
int primary_handler(int event);
int print_handler(int event);
int qwkor_handler(int event);
int rdisk_handler(int event);
int scanner_handler(int event);
int signal_handler(int event);
int speaker_handler(int event);
int squelch_handler(int event);
int tdisk_handler(int event);
int upload_handler(int event);
int user_handler(int event);
int variant_handler(int event);
int wdisk_handler(int event);
