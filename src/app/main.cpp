// ZAF__KOR: the interactive programmer.
#include <cstdio>

#include "app/app.h"
#include "app/startup.h"
#include "shell/options.h"

int main(int argc, char** argv) {
    // A bad option or the version report ends the program here, with status 0.
    if (mmi_read_options(argc, argv, stdout) != 0) return 0;
    std::fflush(stdout);
    // A start that cannot work has said why on standard error.
    if (mmi_startup(argv[0]) != 0) return 1;
    mmi_main_run();
    mmi_exit();
}
