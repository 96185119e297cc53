/*
 * Checks the rt runtime layer through its observable behaviour. ByteWriter, ByteReader and
 * RecordWriter must lay fields little-endian and back to back, and must refuse any read or write
 * past the end with a numbered rt::Error. rt::File is exercised in binary, input, output and
 * append modes with 1-based positions, and the numbered handle pool is exercised too. The
 * directory and file functions must match names without regard to case and treat wildcards as the
 * function in use decides. Atomic saves must leave no temporary file, and a save or a program
 * start clears the temporaries of ended processes. FileTest gives each test a fresh TempDir and
 * closes every handle afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>

#include <sys/stat.h>

#include "platform/rt/binary.h"
#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/program_start.h"
#include "temp_dir.h"
#include "tests/support/child_process.h"

namespace {

// Returns the number of the rt::Error that f throws, or 0 if f returns normally. Any other
// exception passes through to the test.
template <class F> int ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

// The struct in memory may be padded; the streams write its fields back to back, so its sizeof is
// never used.
struct Record {
    int16_t kind;
    int32_t count;
    float lat;
    double dist;
    rt::FixedText<5> ident;
    uint8_t flags;
};

// Field order must match ReadRecord exactly, since the stream carries no field markers.
void WriteRecord(rt::ByteWriter& w, const Record& r) {
    w.i16(r.kind);
    w.i32(r.count);
    w.f32(r.lat);
    w.f64(r.dist);
    w.text(r.ident);
    w.u8(r.flags);
}

Record ReadRecord(rt::ByteReader& r) {
    Record x;
    x.kind = r.i16();
    x.count = r.i32();
    x.lat = r.f32();
    x.dist = r.f64();
    x.ident = r.text<5>();
    x.flags = r.u8();
    return x;
}

// The sum is 24 bytes: ident is a fixed 5 bytes of text, with no padding between fields.
constexpr size_t kRecordBytes = 2 + 4 + 4 + 8 + 5 + 1;

TEST(ByteStreams, RecordRoundTripLittleEndianNoPadding) {
    rt::ByteWriter w;
    const Record a{-2, 0x01020304, 50.5f, -1.25, rt::FixedText<5>("EDDF"), 0xFE};
    WriteRecord(w, a);
    ASSERT_EQ(w.size(), kRecordBytes);
    // Low byte first: -2 as int16 gives FE FF, and 0x01020304 gives 04 03 02 01. The ident starts
    // at offset 2+4+4+8 = 18, and "EDDF" is padded to five bytes with a blank.
    EXPECT_EQ(w.buffer().substr(0, 6), std::string("\xFE\xFF\x04\x03\x02\x01", 6));
    EXPECT_EQ(w.buffer().substr(18, 5), "EDDF ");

    rt::ByteReader r(w.buffer());
    const Record b = ReadRecord(r);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.lat, a.lat);
    EXPECT_EQ(b.dist, a.dist);
    EXPECT_EQ(b.ident, a.ident);
    EXPECT_EQ(b.flags, a.flags);
    // The reader used exactly the 24 bytes written.
    EXPECT_TRUE(r.atEnd());
}

// A RecordWriter of kRecordBytes becomes full with the last field and yields the same bytes as the
// stream. Appending its view and then a streamed record gives two equal copies.
TEST(ByteStreams, RecordWriterLaysFieldsAsTheStreamDoes) {
    const Record a{-2, 0x01020304, 50.5f, -1.25, rt::FixedText<5>("EDDF"), 0xFE};
    rt::ByteWriter stream;
    WriteRecord(stream, a);
    rt::RecordWriter<kRecordBytes> rec;
    rec.i16(a.kind);
    rec.i32(a.count);
    rec.f32(a.lat);
    rec.f64(a.dist);
    rec.text(a.ident);
    EXPECT_FALSE(rec.full());
    rec.u8(a.flags);
    EXPECT_TRUE(rec.full());
    EXPECT_EQ(rec.view(), stream.buffer());
    rt::ByteWriter w;
    w.reserve(2 * kRecordBytes);
    w.bytes(rec.view());
    WriteRecord(w, a);
    EXPECT_EQ(w.buffer(), stream.buffer() + stream.buffer());

    // A field past the record's end is refused whole; what was laid stays.
    rt::RecordWriter<5> small;
    // i32 takes 4 of the 5 bytes. An i16 or a 2-byte text would need more than the 1 byte left and
    // is refused without writing anything. The u8 then fills the record, and one more byte is
    // refused.
    small.i32(7);
    EXPECT_EQ(ErrorNumberOf([&] { small.i16(1); }), rt::kErrSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { small.text(rt::FixedText<2>("AB")); }), rt::kErrSubscript);
    small.u8(9);
    EXPECT_EQ(small.view(), std::string("\x07\0\0\0\x09", 5));
    EXPECT_EQ(ErrorNumberOf([&] { small.u8(1); }), rt::kErrSubscript);
}

// Each row gets a fresh 3-byte reader. The i32, the f64, text<4>, skip(4) and seek(4) all need
// more than 3 bytes. The second i16 needs bytes 3 and 4 when only 1 byte is left.
TEST(ByteStreams, ShortReadRaisesInputPastEnd) {
    const std::string three("\x01\x02\x03", 3);
    struct Row {
        const char* name;
        std::function<void(rt::ByteReader&)> f;
    };
    const Row rows[] = {
        {"i32 from 3 bytes", [](rt::ByteReader& r) { r.i32(); }},
        {"f64", [](rt::ByteReader& r) { r.f64(); }},
        {"text wider than the rest", [](rt::ByteReader& r) { r.text<4>(); }},
        {"skip past end", [](rt::ByteReader& r) { r.skip(4); }},
        {"seek past end", [](rt::ByteReader& r) { r.seek(4); }},
        {"second i16",
         [](rt::ByteReader& r) {
             r.i16();
             r.i16();
         }},
    };
    for (const auto& row : rows) {
        rt::ByteReader r(three);
        EXPECT_EQ(ErrorNumberOf([&] { row.f(r); }), rt::kErrInputPastEnd) << row.name;
    }
    rt::ByteReader r(three);
    r.seek(3);
    EXPECT_TRUE(r.atEnd()) << "seek to the end itself is allowed";
}

// padded fills with blanks up to the width or cuts the text to it: "AB" becomes "AB  " and
// "ABCDEF" becomes "ABC". zeros appends NUL bytes, for 4+3+2 = 9 bytes.
TEST(ByteStreams, PaddedAndZeros) {
    rt::ByteWriter w;
    w.padded("AB", 4);
    w.padded("ABCDEF", 3);
    w.zeros(2);
    EXPECT_EQ(w.buffer(), std::string("AB  ABC\0\0", 9));
}

class FileTest : public ::testing::Test {
  protected:
    // Closes any handle a test left open, so the FreeFile numbering in the next test starts from
    // 1.
    void TearDown() override { rt::CloseAll(); }
    TempDir dir;
};

// Positions are 1-based. After writing 48 bytes Seek reports 49, and Seek(25) starts the second
// record. Seek(3) is offset 2, the count field of record one, and 0x63 is 99.
TEST_F(FileTest, BinaryAccessAtOneBasedPositions) {
    rt::ByteWriter w;
    WriteRecord(w, {1, 2, 3.0f, 4.0, rt::FixedText<5>("A"), 5});
    WriteRecord(w, {6, 7, 8.0f, 9.0, rt::FixedText<5>("B"), 10});
    {
        rt::File f(dir / "rec.nvx", rt::OpenMode::Binary);
        f.WriteBytes(w.buffer());
        EXPECT_EQ(f.Lof(), static_cast<int64_t>(2 * kRecordBytes));
        EXPECT_EQ(f.Seek(), static_cast<int64_t>(2 * kRecordBytes + 1));
        f.Seek(kRecordBytes + 1);
        std::string second = f.ReadBytes(kRecordBytes);
        rt::ByteReader r(second);
        EXPECT_EQ(ReadRecord(r).kind, 6);
        EXPECT_TRUE(f.Eof());
        f.Seek(3);
        f.WriteBytes(std::string("\x63\0\0\0", 4)); // count of the first record, in place
    }
    // The writing handle was closed at the end of the block above, so this read-only open sees the
    // patched bytes.
    rt::File f(dir / "rec.nvx", rt::OpenMode::BinaryRead);
    std::string all = f.ReadAll();
    rt::ByteReader r(all);
    EXPECT_EQ(ReadRecord(r).count, 99);
    // Position 47 leaves only 2 bytes, so a 4-byte read runs past the end.
    f.Seek(2 * kRecordBytes - 1);
    EXPECT_EQ(ErrorNumberOf([&] { f.ReadBytes(4); }), rt::kErrInputPastEnd) << "short read at the end";
    EXPECT_EQ(ErrorNumberOf([&] { f.WriteBytes("x"); }), rt::kErrBadFileMode) << "read-only";
    EXPECT_EQ(ErrorNumberOf([&] { f.Seek(0); }), rt::kErrBadRecordNumber);
}

// A missing file fails in BinaryRead unless createIfMissing is set, which makes an empty file:
// length 0 and at Eof straight away.
TEST_F(FileTest, BinaryReadOfMissingFile) {
    EXPECT_EQ(ErrorNumberOf([&] { rt::File f(dir / "none.nvx", rt::OpenMode::BinaryRead); }),
              rt::kErrFileNotFound);
    rt::File f(dir / "none.nvx", rt::OpenMode::BinaryRead, /*createIfMissing=*/true);
    EXPECT_EQ(f.Lof(), 0);
    EXPECT_TRUE(f.Eof());
    EXPECT_TRUE(std::filesystem::exists(dir / "none.nvx"));
    EXPECT_EQ(ErrorNumberOf([&] { rt::File g(dir / "none2.nvx", rt::OpenMode::Input); }),
              rt::kErrFileNotFound);
}

// Commas and line ends separate values, and a leading blank is dropped ("Europe"). A quoted value
// keeps its comma, and text after the closing quote up to the next comma is discarded ("tail").
// Trailing blanks before a line end are kept, an empty line yields "", and a lone CR or LF each
// end a value.
TEST_F(FileTest, InputValueRules) {
    dir.write("nvx.ini", "Title=Scenery, Europe\r\n"
                         "\"a,b\",c\r\n"
                         "  \"quoted\"  tail ,next\r\n"
                         "trailing   \r\n"
                         "\r\n"
                         "cr\rlf\nlast");
    rt::File f(dir / "nvx.ini", rt::OpenMode::Input);
    const char* expected[] = {"Title=Scenery", "Europe", "a,b", "c",  "quoted", "next",
                              "trailing   ",   "",       "cr",  "lf", "last"};
    for (const char* e : expected) {
        ASSERT_FALSE(f.Eof()) << "before " << e;
        EXPECT_EQ(f.InputValue(), e);
    }
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(ErrorNumberOf([&] { f.InputValue(); }), rt::kErrInputPastEnd);
}

// Only CR and CRLF end a line, so a bare LF stays inside it. A last line without an ending is
// still returned.
TEST_F(FileTest, LineInputEndsAtCrOrCrLfOnly) {
    dir.write("t.txt", "one\r\ntwo\rthree\nstill three\r\nlast");
    rt::File f(dir / "t.txt", rt::OpenMode::Input);
    EXPECT_EQ(f.LineInput(), "one");
    EXPECT_EQ(f.LineInput(), "two");
    EXPECT_EQ(f.LineInput(), "three\nstill three");
    EXPECT_EQ(f.LineInput(), "last");
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(ErrorNumberOf([&] { f.LineInput(); }), rt::kErrInputPastEnd);
}

// Print adds CRLF, PrintNoEol adds nothing, and Print() with no text only ends the line. Append
// opens at the end, where Lof is 7 for "a\r\nb;\r\n". Opening in Output mode again truncates.
TEST_F(FileTest, PrintWritesCrLfAndAppendAdds) {
    {
        rt::File f(dir / "log.txt", rt::OpenMode::Output);
        f.Print("a");
        f.PrintNoEol("b;");
        f.Print();
        EXPECT_EQ(ErrorNumberOf([&] { f.LineInput(); }), rt::kErrBadFileMode);
    }
    {
        rt::File f(dir / "log.txt", rt::OpenMode::Append);
        EXPECT_EQ(f.Lof(), 7);
        f.Print("c");
    }
    EXPECT_EQ(dir.read("log.txt"), "a\r\nb;\r\nc\r\n");
    rt::File f(dir / "log.txt", rt::OpenMode::Output);
    f.Flush();
    EXPECT_EQ(f.Lof(), 0) << "Output truncates";
}

// FreeFile returns the lowest number not open. Opening a number already open fails, and so does
// 512, which is out of range. A failed open leaves its number free, closing an unopened number is
// a no-op, and CloseAll flushes what was printed.
TEST_F(FileTest, HandlePoolLowestFreeNumberFirst) {
    EXPECT_EQ(rt::FreeFile(), 1);
    rt::Open(1, dir / "a.txt", rt::OpenMode::Output);
    rt::Open(2, dir / "b.txt", rt::OpenMode::Output);
    EXPECT_EQ(rt::FreeFile(), 3);
    rt::Close(1);
    EXPECT_EQ(rt::FreeFile(), 1);
    EXPECT_FALSE(rt::IsOpen(1));
    EXPECT_TRUE(rt::IsOpen(2));
    rt::Handle(2).Print("x");
    EXPECT_EQ(ErrorNumberOf([&] { rt::Handle(1); }), rt::kErrBadFileNumber);
    EXPECT_EQ(ErrorNumberOf([&] { rt::Open(2, dir / "c.txt", rt::OpenMode::Output); }),
              rt::kErrFileAlreadyOpen);
    EXPECT_EQ(ErrorNumberOf([&] { rt::Open(512, dir / "c.txt", rt::OpenMode::Output); }),
              rt::kErrBadFileNumber);
    EXPECT_EQ(ErrorNumberOf([&] { rt::Open(3, dir / "missing.txt", rt::OpenMode::Input); }),
              rt::kErrFileNotFound);
    EXPECT_FALSE(rt::IsOpen(3)) << "a failed open leaves the number free";
    rt::Close(7); // closing a number that is not open does nothing
    rt::CloseAll();
    EXPECT_FALSE(rt::IsOpen(2));
    EXPECT_EQ(dir.read("b.txt"), "x\r\n") << "closing flushes";
}

TEST_F(FileTest, DirWildcardsAndOrder) {
    for (const char* n : {"b.BGL", "a.bgl", "C.bgl", "readme", "x.bglx", "ab.bgl"})
        dir.write(n, "");
    std::filesystem::create_directory(dir / "Sub.bgl");
    std::filesystem::create_directory(dir / "another");

    using V = std::vector<std::string>;
    // Backslash and slash both separate the pattern, and matching ignores case. Results are
    // ordered by name regardless of case. "?" stands for one character, so ab.bgl is missing from
    // the second list. "*.*" also matches "readme", which has no dot. Folders are listed only when
    // folders is true.
    EXPECT_EQ(rt::DirList(dir.path() + "\\*.bgl"), (V{"a.bgl", "ab.bgl", "b.BGL", "C.bgl"}));
    EXPECT_EQ(rt::DirList(dir.path() + "/?.BGL"), (V{"a.bgl", "b.BGL", "C.bgl"}));
    EXPECT_EQ(rt::DirList(dir.path() + "/*.*"), (V{"a.bgl", "ab.bgl", "b.BGL", "C.bgl", "readme", "x.bglx"}));
    EXPECT_EQ(rt::DirList(dir.path() + "/*", /*folders=*/true), (V{"another", "Sub.bgl"}));
    EXPECT_EQ(rt::DirList(dir.path() + "/none*.txt"), V{});
    EXPECT_EQ(rt::DirList(dir.path() + "/missing/*.bgl"), V{});

    // Dir yields the same matches one at a time and then an empty string.
    rt::Dir d(dir.path() + "\\A*");
    EXPECT_EQ(d.Next(), "a.bgl");
    EXPECT_EQ(d.Next(), "ab.bgl");
    EXPECT_EQ(d.Next(), "");
}

// Every name here is matched without regard to case. Name refuses a target that exists under
// another spelling, yet a change of case alone renames. MkDir refuses a name that exists in
// another case and makes one level only. Kill removes every match of a pattern and fails when none
// is left.
TEST_F(FileTest, FileOperations) {
    dir.write("Data.nvx", "12345");
    EXPECT_TRUE(rt::FileExists(dir / "data.NVX"));
    EXPECT_FALSE(rt::FolderExists(dir / "data.nvx"));
    EXPECT_TRUE(rt::FolderExists(dir.path()));
    EXPECT_EQ(rt::FileLen(dir / "DATA.nvx"), 5);
    EXPECT_GT(rt::FileDateTime(dir / "data.nvx"), rt::DateSerial(2000, 1, 1));
    EXPECT_EQ(ErrorNumberOf([&] { rt::FileLen(dir / "none"); }), rt::kErrFileNotFound);

    rt::FileCopy(dir / "data.nvx", dir / "Copy.nvx");
    EXPECT_EQ(dir.read("Copy.nvx"), "12345");
    EXPECT_EQ(ErrorNumberOf([&] { rt::Name(dir / "data.nvx", dir / "copy.NVX"); }), rt::kErrFileExists);
    rt::Name(dir / "copy.nvx", dir / "Moved.nvx");
    EXPECT_FALSE(std::filesystem::exists(dir / "Copy.nvx"));
    EXPECT_EQ(dir.read("Moved.nvx"), "12345");
    rt::Name(dir / "moved.nvx", dir / "MOVED.nvx");
    EXPECT_TRUE(std::filesystem::exists(dir / "MOVED.nvx")) << "a change of case only renames";

    rt::MkDir(dir / "User");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "User"));
    EXPECT_EQ(ErrorNumberOf([&] { rt::MkDir(dir / "user"); }), rt::kErrPathFileAccess);
    EXPECT_EQ(ErrorNumberOf([&] { rt::MkDir(dir / "a/b"); }), rt::kErrPathNotFound) << "one level only";

    dir.write("r1.rcd", "");
    dir.write("R2.RCD", "");
    rt::Kill(dir / "*.rcd");
    EXPECT_FALSE(std::filesystem::exists(dir / "r1.rcd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "R2.RCD"));
    EXPECT_EQ(ErrorNumberOf([&] { rt::Kill(dir / "*.rcd"); }), rt::kErrFileNotFound);
    rt::Kill(dir / "DATA.NVX");
    EXPECT_FALSE(std::filesystem::exists(dir / "Data.nvx"));
    EXPECT_EQ(ErrorNumberOf([&] { rt::ReadWholeFile(dir / "data.nvx"); }), rt::kErrFileNotFound);
}

// A name from a list or from the user is one file: its * and ? are letters, never patterns.
TEST_F(FileTest, KillFileDeletesOnlyTheFileNamed) {
    // The three files named with a literal "?" or "*" are the targets. KillFile still ignores case
    // ("*.RCD" removes "*.rcd") but never expands the name, so the files it would match as a
    // pattern stay. A folder of that name counts as not found and is left.
    const char* const others[] = {"Day1.rcd", "Day2.rcd", "Dayz.rcd", "a.rcd", "ab.rcd"};
    for (const char* n : others)
        dir.write(n, std::string("flight ") + n);
    dir.write("Day?.rcd", "pattern 1");
    dir.write("*.rcd", "pattern 2");
    dir.write("a?b.rcd", "pattern 3");
    rt::KillFile(dir / "Day?.rcd");
    rt::KillFile(dir / "*.RCD");
    rt::KillFile(dir / "a?b.rcd");
    EXPECT_FALSE(std::filesystem::exists(dir / "Day?.rcd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "*.rcd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a?b.rcd"));
    for (const char* n : others)
        EXPECT_EQ(dir.read(n), std::string("flight ") + n) << n << " stays byte for byte";
    EXPECT_EQ(ErrorNumberOf([&] { rt::KillFile(dir / "Day?.rcd"); }), rt::kErrFileNotFound)
        << "no file of that very name, though others match it as a pattern";
    std::filesystem::create_directory(dir / "folder.rcd");
    EXPECT_EQ(ErrorNumberOf([&] { rt::KillFile(dir / "folder.rcd"); }), rt::kErrFileNotFound);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.rcd"));
}

// What stands at a name a save would replace unasked: a file or nothing passes, anything else is
// named.
TEST_F(FileTest, RequireFileOrNothingNamesWhatStandsThere) {
    dir.write("file.rcd", "x");
    std::filesystem::create_symlink(dir / "file.rcd", dir / "link.rcd");
    ASSERT_EQ(::mkfifo((dir / "fifo.rcd").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.rcd");
    const struct {
        const char* name;
        const char* message; // empty: passes
    } rows[] = {
        {"file.rcd", ""},
        {"FILE.RCD", ""},
        {"missing.rcd", ""},
        {"link.rcd", ""},
        {"fifo.rcd", " is a FIFO, not a file"},
        {"folder.rcd", ": Is a directory"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::string message;
        try {
            rt::RequireFileOrNothing(dir / r.name);
        } catch (const rt::Error& e) {
            message = e.what();
        }
        // An empty expected message means the call passes. Otherwise the error text is the full
        // path followed by the reason in the row.
        EXPECT_EQ(message, *r.message ? dir / r.name + r.message : "");
    }
}

// The existing file is reached under another case and replaced whole by shorter content. A missing
// parent folder fails with PathNotFound.
TEST_F(FileTest, WriteFileAtomicReplacesWholeFile) {
    dir.write("nvx.ini", "old contents that are longer");
    rt::WriteFileAtomic(dir / "NVX.INI", "new");
    EXPECT_EQ(dir.read("nvx.ini"), "new") << "reached under another case";
    EXPECT_EQ(rt::ReadWholeFile(dir / "nvx.ini"), "new");
    EXPECT_EQ(rt::DirList(dir.path() + "/*"), std::vector<std::string>{"nvx.ini"}) << "no temporary left";
    EXPECT_EQ(ErrorNumberOf([&] { rt::WriteFileAtomic(dir / "missing/x.ini", "x"); }), rt::kErrPathNotFound);
}

// The temporary files of saves that died part-way (the process killed) go with the next save of
// the same file or the next start of a program; a live process's, another file's and a name that
// only looks alike stay. The start looks two folder levels down.
TEST_F(FileTest, TemporaryFilesOfEndedProcessesGoWithTheNextSaveOrStart) {
    const std::string dead = std::to_string(testsupport::EndedProcess()), live = std::to_string(::getpid());
    const struct {
        const char* name;
        std::string file;
        bool goesWithTheSave; // of nvx.ini
        bool goesWithTheStart;
    } rows[] = {
        {"the saved file's, of an ended process", "nvx.ini.tmp-" + dead + "-0", true, true},
        {"the saved file's, of this process", "nvx.ini.tmp-" + live + "-7", false, false},
        {"the saved file's, of a live process of another user", "nvx.ini.tmp-1-0", false, false},
        {"another file's, of an ended process", "URLIVAO.INI.tmp-" + dead + "-3", false, true},
        {"one folder down", "database/nvx_metar.old.tmp-" + dead + "-0", false, true},
        {"two folders down", "database/FS09/Airport.nvx.tmp-" + dead + "-12", false, true},
        {"three folders down", "database/FS09/deep/Airport.nvx.tmp-" + dead + "-0", false, false},
        {"a name that only looks alike", "nvx.ini.tmp-" + dead, false, false},
        {"a user's file", "notes.tmp-" + dead + "-x", false, false},
    };
    for (const auto& r : rows)
        dir.write(r.file, "left");
    rt::WriteFileAtomic(dir / "nvx.ini", "saved");
    for (const auto& r : rows)
        EXPECT_EQ(std::filesystem::exists(dir / r.file), !r.goesWithTheSave) << "the save: " << r.name;
    // StartProgram scans the app path set here, and the path is reset afterwards so later tests do
    // not see it.
    rt::SetAppPathForTesting(dir.path());
    rt::StartProgram();
    rt::SetAppPathForTesting("");
    for (const auto& r : rows)
        EXPECT_EQ(std::filesystem::exists(dir / r.file), !r.goesWithTheSave && !r.goesWithTheStart)
            << "the start: " << r.name;
    EXPECT_EQ(dir.read("nvx.ini"), "saved");
}

} // namespace
