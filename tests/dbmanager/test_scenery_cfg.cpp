// scenery.cfg: the highest layer, one folder per active layer, and the echo to the log.
#include <gtest/gtest.h>

#include "dbm_test_util.h"
#include "dbmanager/scenery_cfg.h"

using dbmtest::Harness;

namespace {

// Holds one parse's result with the log it wrote and the simulator folder string that the expected
// relative folders are appended to.
struct Parsed {
    dbm::SceneryConfig cfg;
    std::vector<std::string> log;
    std::string sim;
};

// Writes the text as scenery.cfg into the scratch folder and parses it with a fresh Harness, so
// the log holds only this parse's lines.
Parsed Parse(const dbmtest::ScratchDir& dir, const std::string& text) {
    testsupport::WriteFile(dir.path() / "scenery.cfg", text);
    Harness h;
    Parsed p;
    p.sim = dir.slash();
    p.cfg = dbm::ParseSceneryCfg(h.run, p.sim);
    // The log is copied out before the Harness goes out of scope at the end of the function.
    p.log = h.log;
    return p;
}

} // namespace

// Each row gives a scenery.cfg text, the expected SceneryAreaCount and the slots that hold
// something. The count equals the highest layer stored, and layer n sits at index n-1 of
// SceneryFolder and SceneryTitle.
TEST(ParseSceneryCfg, SlotsByLayer) {
    struct Slot {
        int layer;
        std::string folder; // after the simulator folder, or a drive path
        std::string title;
    };
    struct Row {
        const char* name;
        std::string cfg;
        int count;
        std::vector<Slot> filled; // every other slot is empty
    } rows[] = {
        {"layers 1, 2 and 7 give seven slots",
         "[General]\r\nTitle=FS9 World Scenery\r\n"
         "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n"
         "[Area.002]\r\nTitle=Addon\r\nLocal=D:\\Addons\\EDDF\r\nLayer=7\r\nActive=true\r\n"
         "[Area.003]\r\nTitle=Cities\r\nLocal=Scenery\\Cities\r\nLayer=2\r\nActive=1\r\n",
         7,
         {{1, "Scenery\\World\\scenery\\", "Default Terrain"},
          {2, "Scenery\\Cities\\scenery\\", "Cities"},
          {7, "D:\\Addons\\EDDF\\scenery\\", "Addon"}}},
        {"the later of two areas with one layer fills the slot",
         "[Area.001]\nTitle=First\nLocal=A\nLayer=3\nActive=TRUE\n[Area.002]\nTitle=Second\nLocal=B\nLayer="
         "3\nActive=TRUE\n",
         3,
         {{3, "B\\scenery\\", "Second"}}},
        {"an inactive block leaves its path and title to the next block",
         "[Area.001]\nTitle=Off\nLocal=Old\nLayer=1\nActive=FALSE\n[Area.002]\nLayer=2\nActive=TRUE\n",
         2,
         {{2, "Old\\scenery\\", "Off"}}},
        {"a block without LAYER= or ACTIVE= takes the previous block's",
         "[Area.001]\nLocal=A\nLayer=4\nActive=TRUE\n[Area.002]\nLocal=B\nTitle=T\n",
         4,
         {{4, "B\\scenery\\", "T"}}},
        {"keys in any case, blanks before the key, none before the equals sign",
         "[area.001]\n  lOcAl=A\nLAYER=2\nlayer = 5\nactive=-1\n",
         2,
         {{2, "A\\scenery\\", ""}}},
        {"an empty Remote= keeps Local=",
         "[Area.001]\nLocal=A\nRemote=\nLayer=1\nActive=TRUE\n",
         1,
         {{1, "A\\scenery\\", ""}}},
        {"a title with a comma is cut there",
         "[Area.001]\nTitle=Scenery, Europe\nLocal=A\nLayer=1\nActive=TRUE\n",
         1,
         {{1, "A\\scenery\\", "Scenery"}}},
        {"the General section's layer 0 stores nothing",
         "[General]\nTitle=G\nLocal=G\nActive=TRUE\n[Area.001]\nLayer=1\n",
         1,
         {{1, "G\\scenery\\", "G"}}},
        {"a negative layer is not stored", "[Area.001]\nLocal=A\nLayer=-3\nActive=TRUE\n", 0, {}},
        {"no LAYER= line gives no areas", "[Area.001]\nLocal=A\nActive=TRUE\n", 0, {}},
        {"Active=yes costs its own area only",
         "[Area.001]\nLocal=A\nLayer=1\nActive=TRUE\n[Area.002]\nLocal=B\nLayer=2\nActive=yes\n[Area.003]"
         "\nLocal=C\nLayer=3\nActive=TRUE\n",
         3,
         {{1, "A\\scenery\\", ""}, {3, "C\\scenery\\", ""}}},
        {"a layer beyond 16 bits costs its own area only",
         "[Area.001]\nLocal=A\nLayer=40000\nActive=TRUE\n[Area.002]\nLocal=B\nLayer=2\nActive=TRUE\n",
         2,
         {{2, "B\\scenery\\", ""}}},
        {"a damaged block passes no layer on to a block without one",
         "[Area.001]\nLocal=A\nLayer=99999\nActive=TRUE\n[Area.002]\nLocal=B\n",
         0,
         {}},
        {"a stray quote before a key ends at its line",
         "[Area.001]\n\"Local=A\nLayer=1\nActive=TRUE\n[Area.002]\nLocal=B\nLayer=2\nActive=TRUE\n",
         2,
         {{1, "A\\scenery\\", ""}, {2, "B\\scenery\\", ""}}},
        {"an empty file gives no areas", "", 0, {}},
    };
    // Each row gets a fresh scratch folder, so no scenery.cfg from an earlier row is left to be
    // read.
    for (const auto& r : rows) {
        dbmtest::ScratchDir dir;
        Parsed p = Parse(dir, r.cfg);
        ASSERT_EQ(p.cfg.SceneryAreaCount, r.count) << r.name;
        // The folder list has one entry per layer from 1 to the count, including layers no area
        // named; those stay empty strings.
        ASSERT_EQ(p.cfg.SceneryFolder.size(), size_t(r.count)) << r.name;
        std::vector<std::string> folders(r.count), titles(r.count);
        for (const auto& s : r.filled) {
            // A folder with ':' at index 1, such as "D:\\Addons\\EDDF\\scenery\\", is kept as it
            // stands. Any other folder gets p.sim in front, e.g. p.sim +
            // "Scenery\\World\\scenery\\".
            bool drive = s.folder.size() > 2 && s.folder[1] == ':';
            // In the first row, layers 1, 2 and 7 fill indices 0, 1 and 6, and indices 2 to 5 stay
            // "".
            folders[s.layer - 1] = drive ? s.folder : p.sim + s.folder;
            titles[s.layer - 1] = s.title;
        }
        EXPECT_EQ(p.cfg.SceneryFolder, folders) << r.name;
        EXPECT_EQ(p.cfg.SceneryTitle, titles) << r.name;
    }
}

// The whole line is quoted, so the comma stays in the value. Compare the unquoted Title row, where
// the value is cut at the comma.
TEST(ParseSceneryCfg, QuotedPathWithComma) {
    dbmtest::ScratchDir dir;
    Parsed p = Parse(dir, "[Area.001]\n\"Local=A, B\"\nLayer=1\nActive=TRUE\n");
    ASSERT_EQ(p.cfg.SceneryAreaCount, 1);
    EXPECT_EQ(p.cfg.SceneryFolder[0], p.sim + "A, B\\scenery\\");
}

// The parser echoes each line of the file between start and end markers, then writes the bgl
// header. The unquoted comma in Title splits the echo into "Title=Scenery" and "Europe".
TEST(ParseSceneryCfg, EchoToTheLog) {
    dbmtest::ScratchDir dir;
    Parsed p = Parse(dir, "[Area.001]\r\nTitle=Scenery, Europe\r\nLayer=1\r\n");
    EXPECT_EQ(p.log,
              (std::vector<std::string>{"===== start of scenery.cfg =====", "", "[Area.001]", "Title=Scenery",
                                        "Europe", "Layer=1", "===== end of scenery.cfg =====", "",
                                        "===== now all bgl files  =====", ""}));

    // This file has no section header. 70000 does not fit in 16 bits and "yes" is not an accepted
    // Active value, so each of those lines is followed by its own "!!! bad value" line.
    dbmtest::ScratchDir bad;
    Parsed q = Parse(bad, "Layer=1\nLayer=70000\nActive=yes\n");
    EXPECT_EQ(q.log, (std::vector<std::string>{"===== start of scenery.cfg =====", "", "Layer=1", "Layer=70000",
                                               "!!! bad value, its area is skipped: Layer=70000", "Active=yes",
                                               "!!! bad value, its area is skipped: Active=yes",
                                               "===== end of scenery.cfg =====", "",
                                               "===== now all bgl files  =====", ""}))
        << "a bad value is named after its echo and the parse goes on";
}

// Text editors save scenery.cfg as UTF-16 now and then, with or without the byte order mark.
TEST(ParseSceneryCfg, Utf16FileIsReadAsSuch) {
    // The title ends in the single byte 0xE9, so the plain and UTF-16 readings can be compared on
    // a byte above ASCII.
    const std::string text = "[Area.001]\r\nTitle=Caf\xE9\r\nLocal=A\r\nLayer=1\r\nActive=TRUE\r\n";
    // Widens each byte to a 16-bit unit with a zero high byte and puts the optional byte order
    // mark in front. For example 'A' becomes 41 00 little-endian or 00 41 big-endian, and 0xE9
    // becomes E9 00 or 00 E9.
    auto utf16 = [&](bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : text) {
            const char units[2] = {c, '\0'};
            out += bigEndian ? std::string{units[1], units[0]} : std::string{units[0], units[1]};
        }
        return out;
    };
    // The last row is the plain single-byte text behind a UTF-8 byte order mark, still with the
    // raw 0xE9 byte.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"little-endian with mark", utf16(false, true)},
        {"little-endian without mark", utf16(false, false)},
        {"big-endian with mark", utf16(true, true)},
        {"UTF-8 mark", "\xEF\xBB\xBF" + text},
    };
    for (const auto& r : rows) {
        dbmtest::ScratchDir dir;
        Parsed p = Parse(dir, r.bytes);
        ASSERT_EQ(p.cfg.SceneryAreaCount, 1) << r.name;
        EXPECT_EQ(p.cfg.SceneryFolder[0], p.sim + "A\\scenery\\") << r.name;
        // Each encoding must give back the same single-byte title as the plain text.
        EXPECT_EQ(p.cfg.SceneryTitle[0], "Caf\xE9") << r.name;
    }
}

// No scenery.cfg is written, so the parse finds no areas. The third log line must start with the
// "cannot be read" text; rfind with position 0 is used as a starts-with test.
TEST(ParseSceneryCfg, MissingFileGivesNoAreas) {
    dbmtest::ScratchDir dir;
    Harness h;
    auto cfg = dbm::ParseSceneryCfg(h.run, dir.slash());
    EXPECT_EQ(cfg.SceneryAreaCount, 0);
    ASSERT_EQ(h.log.size(), 3u);
    EXPECT_EQ(h.log[2].rfind("scenery.cfg cannot be read: ", 0), 0u) << h.log[2];
}
