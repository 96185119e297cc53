/*
 * Starts the program for a benchmark: NVX_HOME points at the world's program folder, and message
 * boxes go to a fake. Intro then runs the start-up, and events are processed once before the map
 * window is looked up.
 */
#include "bench/bench_program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "apps/nvx/startup.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/test_doubles.h"

namespace bench {

NvxMap& StartProgram(const std::filesystem::path& world) {
    ::setenv("NVX_HOME", (world / "program").c_str(), 1);
    static char arg0[] = "nvx";
    static char* argv[] = {arg0, nullptr};
    SetCommandLineArguments(1, argv);
    // Static, so it outlives this call.
    static gui::FakeMessageBoxes boxes;
    gui::SetMessageBoxes(&boxes);
    Intro();
    QApplication::processEvents();
    NvxMap* map = MapIfLoaded();
    if (!map) {
        std::fprintf(stderr, "the start-up opened no map window\n");
        std::exit(1);
    }
    return *map;
}

} // namespace bench
