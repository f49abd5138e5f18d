// The serial ports of this machine, for finding which /dev entry the
// programming cable is: the UARTs (/dev/ttyS* with hardware behind them,
// as sysfs tells), the USB adapters (/dev/ttyUSB*, /dev/ttyACM*), each with
// its stable name under /dev/serial/by-id, the adapter's maker and product
// from sysfs, the port settings (COM1..COM3, PROG_PORT) that name it, and
// whether this user may open it.
#pragma once

#include <string>
#include <vector>

struct SerialPortEntry {
    std::string device;              // "/dev/ttyUSB0"
    std::vector<std::string> by_id;  // "/dev/serial/by-id/usb-..."
    std::string maker, product;      // of a USB adapter; empty when sysfs has none
    std::vector<std::string> names;  // "COM1", "PROG_PORT": the settings that name it
    bool may_open = false;           // read and write allowed for this user
    std::string group;               // the group to join to open it; empty when that would not help
    std::string owner;               // the user that owns it
};

// Where the device and sysfs trees are; the tests give a tree of their own.
struct DeviceRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
};

// The ports in name order (ttyS before ttyUSB before ttyACM, numbers in
// numeric order).
std::vector<SerialPortEntry> serial_port_list(const DeviceRoots& roots = {});
// The list for a person, with the programming port's setting at the end and
// the group hint for a port this user may not open.
std::string serial_port_report(const std::vector<SerialPortEntry>& ports);
