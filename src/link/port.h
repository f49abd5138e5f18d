// The programming port: the one serial line to the radio, chosen once from
// PROG_PORT and used by every exchange of the link.
//
// PROG_PORT "COM2" or "COM3" (any letter case) selects COM2 or COM3; a value
// that is a device path (it begins with "/") is used as it is; anything else,
// unset or empty included, selects COM1. COM1, COM2 and COM3 are /dev/ttyS0,
// /dev/ttyS1 and /dev/ttyS2 unless ZAF_COM1, ZAF_COM2 or ZAF_COM3 name another
// device (a bare name such as "ttyUSB0" is taken under /dev).
#pragma once

#include <string>

#include "platform/serial.h"

// 0 for COM1, 1 for COM2, 2 for COM3 (0 as well for a device path).
int prog_port_number();
// The device that PROG_PORT and ZAF_COM1..3 name at this moment.
std::string prog_port_device_name();

// Opens the port named by PROG_PORT and throws away any input waiting on it.
// Returns 0, or -1 when the device cannot be opened; the reason is then kept
// for prog_port_error / prog_port_error_text.
int prog_port_open();
// The next received byte (0 to 255), or -1 when none arrives within the time
// limit per byte (or the port is not open).
int prog_port_get();
// Sends one byte; 0, or -1 when the line did not take it within the limit.
int prog_port_put(int byte);

// Opens the port again when it is not open or the line has failed (device
// unplugged, other end hung up). Returns 0 when the port is usable.
int prog_port_ensure_open();
void prog_port_close();
bool prog_port_is_open();
// The reason of the last failed open (kind none after a good open).
const platform::SerialOpenError& prog_port_error();
// That reason in words for the user: which device and what to do.
std::string prog_port_error_text();
// Closes the port and forgets everything (tests).
void prog_port_reset();
