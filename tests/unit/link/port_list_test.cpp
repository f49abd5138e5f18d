// zaftool ports on a device and sysfs tree of the test's own: which entries
// count as serial ports, their stable names, the USB adapter's words, the
// settings that name a port and the access of this user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "link/port_list.h"
#include "support/env_guard.h"
#include "support/other_user.h"

namespace fs = std::filesystem;
using test_support::EnvGuard;

namespace {

// Builds a throwaway dev and sys tree out of plain files, directories and links, so that the
// listing does not depend on the ports of the machine running the tests. All paths given to the
// helpers are relative to root_. The list still names its devices /dev/..., whatever directory the
// roots lie in.
class FakeMachine {
public:
    FakeMachine() {
        char pattern[] = "/tmp/zaf-ports-XXXXXX";
        // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable
        // array. The directory it makes is open to its owner alone.
        root_ = ::mkdtemp(pattern);
        ::chmod(root_.c_str(), 0755);  // the unprivileged user walks it too
        roots_ = {root_ + "/dev", root_ + "/sys"};
    }
    ~FakeMachine() {
        // The overload with an error code reports failure without throwing, and an exception must
        // not leave a destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const DeviceRoots& roots() const { return roots_; }
    // Makes missing parent directories, then creates or overwrites the file. The mode is set
    // separately because the umask would trim it at creation; a test that wants access refused
    // lowers it afterwards.
    void file(const std::string& path, const std::string& text = "") {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        std::ofstream(root_ + "/" + path) << text;
        ::chmod((root_ + "/" + path).c_str(), 0666);
    }
    // The target is stored as written and not looked up here. A relative one counts from the
    // directory that holds the link, not from root_.
    void link(const std::string& target, const std::string& path) {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        fs::create_symlink(target, root_ + "/" + path);
    }
    // A UART port of the given sysfs type (0: no UART behind it).
    void uart(const std::string& name, const std::string& type) {
        file("dev/" + name);
        file("sys/class/tty/" + name + "/type", type + "\n");
    }
    // A USB adapter: the tty under its interface under the USB device.
    void usb(const std::string& name, const std::string& maker, const std::string& product) {
        // Each call uses this same USB device directory. A second adapter therefore overwrites the
        // first one's product text and adds just its own tty directory below the interface.
        const std::string device = "sys/devices/pci0000:00/usb1/1-2";
        file("dev/" + name);
        file(device + "/idVendor", "0403\n");
        if (!maker.empty()) file(device + "/manufacturer", maker + "\n");
        file(device + "/product", product + "\n");
        fs::create_directories(root_ + "/" + device + "/1-2:1.0/" + name);
        // Three steps up from sys/class/tty/<name> lead to sys. The device link ends in the tty's
        // directory, two levels below the one holding manufacturer and product.
        link("../../../devices/pci0000:00/usb1/1-2/1-2:1.0/" + name, "sys/class/tty/" + name + "/device");
    }

private:
    std::string root_;
    DeviceRoots roots_;
};

}  // namespace

TEST(PortList, FindsUartsAndUsbAdaptersWithTheirNamesAndSettings) {
    FakeMachine m;
    m.uart("ttyS0", "4");
    m.uart("ttyS1", "0");  // no UART behind it
    // Made before ttyS2 but expected after it: the order follows the number, while a plain text
    // sort would put ttyS10 first.
    m.uart("ttyS10", "4");
    m.uart("ttyS2", "4");
    m.usb("ttyUSB0", "FTDI", "FT232R USB UART");
    m.file("dev/ttyACM0");
    m.file("dev/tty0");  // a console, not a serial port
    m.file("dev/ttyUSBx");
    m.link("../../ttyUSB0", "dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    EnvGuard com1("ZAF_COM1", std::nullopt), com3("ZAF_COM3", std::nullopt);
    // The setting goes through the by-id link, so the report has to resolve it to ttyUSB0 before
    // it can print COM2 beside that device.
    EnvGuard com2("ZAF_COM2", "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    EnvGuard prog("PROG_PORT", "COM2");

    const auto ports = serial_port_list(m.roots());
    std::vector<std::string> devices;
    for (const auto& p : ports) devices.push_back(p.device);
    EXPECT_EQ(devices,
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyACM0"}));
    EXPECT_EQ(serial_port_report(ports),
              "/dev/ttyS0  COM1\n"
              "    you may open it\n"
              "/dev/ttyS2  COM3\n"
              "    you may open it\n"
              "/dev/ttyS10\n"
              "    you may open it\n"
              "/dev/ttyUSB0  COM2, PROG_PORT\n"
              "    by-id    /dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0\n"
              "    adapter  FTDI, FT232R USB UART\n"
              "    you may open it\n"
              "/dev/ttyACM0\n"
              "    you may open it\n"
              "PROG_PORT: COM2 (/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0)\n");
}

TEST(PortList, SaysWhenNoPortIsThereOrTheSettingNamesNone) {
    FakeMachine m;
    // Gives the tree a dev directory whose one entry is no serial port.
    m.file("dev/null");
    EnvGuard prog("PROG_PORT", "/dev/ttyUSB3");
    EXPECT_EQ(serial_port_report(serial_port_list(m.roots())),
              "No serial ports found: connect the USB adapter of the programming cable, then run zaftool ports "
              "again.\nPROG_PORT: /dev/ttyUSB3, which is not among these ports\n");
    EnvGuard wrong("PROG_PORT", "LPT1");
    // 103 is the length of the sentence about no ports with its newline, so the comparison starts
    // at the PROG_PORT line.
    EXPECT_EQ(serial_port_report(serial_port_list(m.roots())).substr(103), "PROG_PORT: \"LPT1\" (not a port)\n");
    EnvGuard unset("PROG_PORT", std::nullopt), com1("ZAF_COM1", std::nullopt);
    EXPECT_EQ(serial_port_report(serial_port_list(m.roots())).substr(103),
              "PROG_PORT: not set, so the programmer uses COM1 (/dev/ttyS0), which is not among these ports\n");
}

TEST(PortList, APortThisUserMayNotOpenGetsTheGroupHint) {
    FakeMachine m;
    m.usb("ttyUSB0", "", "USB Serial");
    m.usb("ttyUSB1", "", "USB Serial");
    m.usb("ttyUSB2", "", "USB Serial");
    ::chmod((m.roots().dev + "/ttyUSB1").c_str(), 0660);
    ::chmod((m.roots().dev + "/ttyUSB2").c_str(), 0600);
    // Root is let through whatever the mode bits say, so the access has to be asked for as another
    // user. The lambda tells its failures apart by number: 1 for wrong access, 2 for the group
    // hint, 3 for the owner hint.
    const int status = test_support::as_unprivileged_user([&] {
        auto ports = serial_port_list(m.roots());
        if (ports.size() != 3 || !ports[0].may_open || ports[1].may_open || ports[2].may_open) return 1;
        // The hint as for a device of the group dialout (the test's files
        // belong to whoever runs it).
        ports[1].group = "dialout";
        // Mode 0600 gives the group nothing, so joining it would not help and the hint names the
        // owner instead.
        ports[2].owner = "root";
        const std::string report = serial_port_report(ports);
        const std::string group_hint =
            "/dev/ttyUSB1\n    adapter  USB Serial\n    you may not open it: add "
            "yourself to the group dialout (sudo adduser $USER dialout), then log in "
            "again\n";
        const std::string owner_hint =
            "/dev/ttyUSB2\n    adapter  USB Serial\n    you may not open it: only root "
            "may; ask your administrator to give it to the group dialout\n";
        if (report.find(group_hint) == std::string::npos) return 2;
        return report.find(owner_hint) == std::string::npos ? 3 : 0;
    });
    EXPECT_EQ(status, 0);
}
