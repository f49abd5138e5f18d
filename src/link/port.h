// The programming port: the one serial line to the radio, named by PROG_PORT
// and used by every exchange of the link. It is opened by the first command
// of a transfer and closed when the transfer is over.
//
// PROG_PORT "COM1", "COM2" or "COM3" (any letter case) selects that port; a
// value that is a device path (it begins with "/") is used as it is; unset or
// empty, it selects COM1. Any other value names no port and is refused when
// the port is opened, rather than quietly meaning COM1. COM1, COM2 and COM3
// are /dev/ttyS0, /dev/ttyS1 and /dev/ttyS2 unless ZAF_COM1, ZAF_COM2 or
// ZAF_COM3 name another device (a bare name such as "ttyUSB0" is taken under
// /dev).
//
// Besides the limit per byte of the line, two settings bound the waits of
// the protocol: ZAF_DISCARD_TIMEOUT_MS, the wait for a byte left over from an
// earlier exchange at the start of every command (default 5 ms; 20 ms on a
// serial driver that refused its low-latency mode or a USB adapter whose
// latency timer stays above 1 ms, longer for a timer above 16 ms), and
// ZAF_TRANSFER_TIMEOUT_MS, the limit of a whole image transfer (default
// 10000 ms).
#pragma once

#include <string>

#include "platform/serial.h"

inline constexpr int kDiscardTimeoutMs = 5;
inline constexpr int kDiscardTimeoutSlowDriverMs = 20;
// A byte left over comes at most one latency period late; the wait is the
// period and this margin.
inline constexpr int kDiscardLatencyMarginMs = 4;
inline constexpr int kTransferTimeoutMs = 10000;

// 0 for COM1, 1 for COM2, 2 for COM3 (0 as well for a device path), -1 when
// PROG_PORT names no port.
int prog_port_number();
// The device that PROG_PORT and ZAF_COM1..3 name at this moment; empty when
// PROG_PORT names no port.
std::string prog_port_device_name();
// The device of COM1, COM2 or COM3 (number 0 to 2) by ZAF_COM1..3 (the
// printer names COM1..COM3 map the same way).
std::string com_port_device(int number);
// The port for the user: "COM1 (/dev/ttyS0)", a device path as it is, or the
// setting in quotes with "not a port" when PROG_PORT names none.
std::string prog_port_label();

// The wait for a left-over byte (ZAF_DISCARD_TIMEOUT_MS) for the line now
// open, and the limit of a whole image transfer (ZAF_TRANSFER_TIMEOUT_MS).
int prog_port_discard_timeout_ms();
// That wait when ZAF_DISCARD_TIMEOUT_MS does not set it, for a line that
// delivers promptly or not, through an adapter latency timer (0: none shown).
int prog_port_default_discard_ms(bool prompt_delivery, int latency_timer_ms);
// The limit per byte of the line now open (ZAF_BYTE_TIMEOUT_MS).
int prog_port_byte_timeout_ms();
int prog_port_transfer_timeout_ms();

// Opens the port named by PROG_PORT and throws away any input waiting on it.
// Returns 0, or -1 when the device cannot be opened; the reason is then kept
// for prog_port_error / prog_port_error_text.
int prog_port_open();
// The next received byte (0 to 255), or -1 when none arrives within the time
// limit per byte (or the port is not open).
int prog_port_get();
// The same with a limit of its own for this one read, in milliseconds.
int prog_port_get_within(int timeout_ms);
// True when the line failed while open: the other end hung up or the
// device went away.
bool prog_port_hung_up();
// Sends one byte; 0, or -1 when the line did not take it within the limit.
int prog_port_put(int byte);

// Opens the port named by PROG_PORT when it is not open or the line has
// failed (device unplugged, other end hung up). Returns 0 when the port is
// usable.
int prog_port_ensure_open();
// Gives the device back, its exclusive mark and lock with it. The programmer
// closes the port after every transfer, so that other programs may use the
// line in between; the reason of a failed open is kept.
void prog_port_close();
bool prog_port_is_open();
// The reason of the last failed open (kind none after a good open).
const platform::SerialOpenError& prog_port_error();
// That reason in words for the user: which device and what to do.
std::string prog_port_error_text();
// Closes the port and forgets everything (tests).
void prog_port_reset();
