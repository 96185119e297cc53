/*
 * Loads the IVAO server address list. If URLIVAO.INI is missing, it is first written from the
 * three built-in addresses; the file is then read line by line into IvaoUrlList.
 */
#include "core/server_list.h"

#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

rt::Table<std::string> IvaoUrlList;
int16_t IvaoUrlCount = 0;

const std::array<const char*, 3> kIvaoBuiltInUrls = {
    "http://data1.ivao.aero/whazzup.txt",
    "http://data2.ivao.aero/whazzup.txt",
    "http://www.ivao.aero/whazzup/whazzup.txt",
};

void LoadIvaoUrlList() {
    const std::string path = rt::AppFile("\\URLIVAO.INI");
    IvaoUrlList.redim(0);
    IvaoUrlCount = 0;
    // A program folder that can be neither written nor read leaves the fallback address below.
    rt::SkipOnError([&] {
        // Only a missing file is written, so the lines of an existing file are kept as they are.
        if (!rt::FileExists(path)) {
            std::string text;
            for (const char* url : kIvaoBuiltInUrls)
                text += std::string(url) + "\r\n";
            rt::WriteFileAtomic(path, text);
        }
    });
    rt::SkipOnError([&] {
        const int fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
        try {
            while (!f.Eof()) {
                std::string line = rt::Trim(f.LineInput());
                if (line.empty()) continue;
                // Adding stops at 32767 entries so the 16-bit count cannot overflow.
                if (IvaoUrlCount == INT16_MAX) break;
                ++IvaoUrlCount;
                IvaoUrlList.redimPreserve(IvaoUrlCount);
                IvaoUrlList[IvaoUrlCount] = line;
            }
        } catch (...) {
            rt::Close(fileNo);
            throw;
        }
        rt::Close(fileNo);
    });
    // An unreadable or blank file still leaves one usable address: the first built-in one.
    if (IvaoUrlCount == 0) {
        IvaoUrlList.redim(1);
        IvaoUrlList[1] = kIvaoBuiltInUrls[0];
        IvaoUrlCount = 1;
    }
}
