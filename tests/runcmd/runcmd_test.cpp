// The README's first command, scripts/run.sh, on the programs of this build: it prepares the
// real-geography sample world, imports its compiled scenery, and starts nvx on it beside the
// stand-in simulator; nvx loads every file, opens the map window without stopping on a message,
// connects to the stand-in and follows the aircraft as it starts to roll once told to leave the gate
// (seen from outside through the stand-in's control socket, as the README shows), and ends by its
// quit hook through the map window's own unload.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What the stand-in's `state` answer says of the flight and of its clients.
struct PeerState {
    double lat = 0, lon = 0;
    int clients = 0;
    long long exchanges = 0;
};

std::optional<std::string> Ask(const fs::path& bin, const fs::path& control, const std::string& what) {
    const std::string command = "'" + (bin / "nvx-simpeer").string() + "' --ask '" + control.string() +
                                "' " + what + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    if (::pclose(pipe) != 0 || !got) return std::nullopt;
    return std::string(line);
}

std::optional<PeerState> AskState(const fs::path& bin, const fs::path& control) {
    const std::optional<std::string> answer = Ask(bin, control, "state");
    if (!answer) return std::nullopt;
    const std::string& text = *answer;
    PeerState s;
    auto value = [&](const std::string& key, auto& out) {
        const size_t at = text.find(" " + key + " ");
        if (at == std::string::npos) return false;
        std::istringstream in(text.substr(at + key.size() + 2));
        return static_cast<bool>(in >> out);
    };
    if (!value("lat", s.lat) || !value("lon", s.lon) || !value("clients", s.clients) ||
        !value("exchanges", s.exchanges))
        return std::nullopt;
    return s;
}

} // namespace

TEST(RunCommand, PreparesTheSampleWorldAndStartsNvxOnIt) {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!source || !bin) GTEST_SKIP() << "NVX_SOURCE_DIR and NVX_BIN_DIR are set by CTest";
    for (const char* exe : {"nvx-sampleworld", "nvx-import", "nvx", "nvx-simpeer"})
        if (!fs::exists(fs::path(bin) / exe)) GTEST_SKIP() << exe << " not built";

    const fs::path world = fs::temp_directory_path() / ("nvx_runcmd_" + std::to_string(::getpid()));
    const fs::path out = world.string() + ".out";
    const fs::path quit = world.string() + ".quit";
    fs::remove_all(world);
    fs::remove(quit);
    // Leaks inside system libraries are not nvx's: the suppressions scripts/test.sh uses.
    const std::string lsan =
        "suppressions=" + (fs::path(source) / "scripts" / "lsan.supp").string() + ":print_suppressions=0";
    const std::string command =
        "LSAN_OPTIONS=\"${LSAN_OPTIONS:-" + lsan + "}\" NVX_SKIP_BUILD=1 NVX_BUILD_DIR='" +
        fs::path(bin).parent_path().string() + "' NVX_WORLD_DIR='" + world.string() +
        "' NVX_QUIT_FILE='" + quit.string() + "' QT_QPA_PLATFORM=offscreen timeout 300 bash '" +
        (fs::path(source) / "scripts" / "run.sh").string() + "' >'" + out.string() + "' 2>&1";
    std::atomic<bool> ended{false};
    int rc = 0;
    std::thread run([&] {
        rc = std::system(command.c_str());
        ended = true;
    });
    // While the run lasts: nvx is a client of the stand-in, and between two answers with nvx
    // connected the aircraft has moved and nvx has gone on asking. Then nvx is told to end; also
    // when that has not been seen well within the run's time-out.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    std::optional<PeerState> first;
    bool moved = false;
    while (!ended && !moved && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::optional<PeerState> now = AskState(bin, world / "simpeer.ctl");
        if (!now || now->clients < 1) continue;
        if (!first) {
            // The sample flight waits at the gate until it is sent off.
            if (Ask(bin, world / "simpeer.ctl", "start")) first = now;
        } else {
            moved = (now->lat != first->lat || now->lon != first->lon) && now->exchanges > first->exchanges;
        }
    }
    std::ofstream{quit}.put('\n');
    run.join();
    fs::remove(quit);
    const std::string output = ReadText(out);
    ASSERT_TRUE(WIFEXITED(rc)) << output;
    ASSERT_EQ(WEXITSTATUS(rc), 0) << "exit 3: nvx stopped on a message; 124: it did not end\n" << output;

    EXPECT_TRUE(first.has_value()) << "nvx never connected to the stand-in\n" << output;
    EXPECT_TRUE(moved) << "the aircraft did not move while nvx was connected\n" << output;

    const fs::path program = world / "program";
    EXPECT_NE(output.find("Finished! "), std::string::npos) << "the import ran\n" << output;
    const std::string log = ReadText(program / "NVX_Info.LOG");
    EXPECT_EQ(CountOf(log, " > "), 26u) << "one line per loaded file\n" << log;
    EXPECT_EQ(CountOf(log, " >  0\r\n"), 0u) << "no file is empty (the sample world has online data)\n" << log;
    for (const char* file : {"database/FS09/Airport.nvx", "map/worldpolygon.bin", "map/worldline.bin"})
        EXPECT_NE(log.find(file), std::string::npos) << file << "\n" << log;

    // The map window's unload wrote the settings back: SCALE= limited to 6..10 from the sample's 16.
    const std::string ini = ReadText(program / "nvx.ini");
    EXPECT_NE(ini.find("SCALE=10\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DIRCON=1\r\n"), std::string::npos) << ini;
    EXPECT_EQ(CountOf(ini, "\r\n"), 84u) << ini;

    fs::remove_all(world);
    fs::remove(out);
}

// The sample world is made anew on each run, but a world folder the user named is deleted only when
// it holds an earlier sample world and no other run is using it.
TEST(RunCommand, LeavesAWorldFolderItMayNotReplaceAsItIs) {
    const char* source = std::getenv("NVX_SOURCE_DIR");
    const char* bin = std::getenv("NVX_BIN_DIR");
    if (!source || !bin) GTEST_SKIP() << "NVX_SOURCE_DIR and NVX_BIN_DIR are set by CTest";
    const fs::path root = fs::temp_directory_path() / ("nvx_runcmd_keep_" + std::to_string(::getpid()));
    fs::remove_all(root);
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool holdLock;
        const char* says;
    };
    const auto put = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    const Row rows[] = {
        {"a folder with a file of the user's", [&](const fs::path& w) { put(w / "notes.txt", "mine"); }, false,
         "holds notes.txt, which is not part of a sample world"},
        {"a file", [&](const fs::path& w) { put(w, "mine"); }, false, "is not a folder"},
        {"a link to a folder", [&](const fs::path& w) {
             put(w.string() + ".target/program/x", "mine");
             fs::create_directory_symlink(w.string() + ".target", w);
         }, false, "is not a folder"},
        {"a sample world another run is using", [&](const fs::path& w) { put(w / "program" / "x", "mine"); }, true,
         "another run uses"},
    };
    int n = 0;
    for (const Row& r : rows) {
        const fs::path world = root / std::to_string(n++);
        r.make(world);
        int lock = -1;
        if (r.holdLock) {
            lock = ::open((world.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
            ASSERT_GE(lock, 0);
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        const fs::path out = root / (std::to_string(n) + ".out");
        const std::string command = "NVX_SKIP_BUILD=1 NVX_BUILD_DIR='" + fs::path(bin).parent_path().string() +
                                    "' NVX_WORLD_DIR='" + world.string() +
                                    "' QT_QPA_PLATFORM=offscreen NVX_QUIT_AFTER_MS=1 timeout 120 bash '" +
                                    (fs::path(source) / "scripts" / "run.sh").string() + "' >'" + out.string() +
                                    "' 2>&1";
        const int rc = std::system(command.c_str());
        if (lock >= 0) ::close(lock);
        const std::string output = ReadText(out);
        ASSERT_TRUE(WIFEXITED(rc)) << r.name;
        EXPECT_EQ(WEXITSTATUS(rc), 1) << r.name << "\n" << output;
        EXPECT_NE(output.find(r.says), std::string::npos) << r.name << "\n" << output;
        EXPECT_EQ(output.find("Preparing"), std::string::npos) << r.name << "\n" << output;
        // What was there is there still, byte for byte.
        const fs::path kept = fs::is_symlink(world) ? fs::path(world.string() + ".target/program/x")
                              : fs::is_directory(world) ? (fs::exists(world / "notes.txt") ? world / "notes.txt"
                                                                                           : world / "program" / "x")
                                                        : world;
        EXPECT_EQ(ReadText(kept), "mine") << r.name;
    }
    fs::remove_all(root);
}
