#include "core/magvar.h"

#include <cmath>
#include <string_view>

#include "core/settings.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

int16_t MagVarFileNo = 0;

namespace {

constexpr int64_t kGridHeaderBytes = 8;
constexpr double kCellUnitsPerDegree = 182.04;

// The open grid's bytes, read once when the loader opens it: the loader's lookups then need no
// seek and read per record. Nothing writes the grid while it is open.
std::string g_openGrid;

// Byte offset of the cell in the grid file, or -1 when the arguments give no cell position.
int64_t CellOffset(double latitudeDeg, double longitudeDeg) {
    if (longitudeDeg < 0) longitudeDeg += 360;
    const double pos = 2 * ((latitudeDeg + 90) + longitudeDeg * 181);
    // Whole-degree arguments (every caller's) give a whole number, which CLng keeps as it is.
    if (pos >= -2147483648.0 && pos <= 2147483647.0) {
        const auto whole = static_cast<int32_t>(pos);
        if (whole == pos) return kGridHeaderBytes + whole;
    }
    int32_t cellPos = 0;
    if (!rt::SkipOnError([&] { cellPos = rt::CLng(pos); })) return -1;
    return kGridHeaderBytes + cellPos;
}

double CellAt(std::string_view grid, int64_t offset) {
    if (offset < 0 || offset + 2 > static_cast<int64_t>(grid.size())) return 0.0;
    const auto lo = static_cast<uint8_t>(grid[static_cast<size_t>(offset)]);
    const auto hi = static_cast<uint8_t>(grid[static_cast<size_t>(offset) + 1]);
    const auto cell = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    return cell / kCellUnitsPerDegree;
}

} // namespace

std::string MagVarGridPath() {
    return rt::AppFile(SimIsFsx ? "\\magvar10.swf" : "\\magvar09.swf");
}

double GetMagVar(double latitudeDeg, double longitudeDeg) {
    const int64_t offset = CellOffset(latitudeDeg, longitudeDeg);
    const std::string path = MagVarGridPath();
    int16_t cell = 0;
    rt::SkipOnError([&] {
        if (offset < 0 || !rt::FileExists(path)) return;
        rt::File grid(path, rt::OpenMode::BinaryRead);
        if (offset + 2 > grid.Lof()) return;
        grid.Seek(offset + 1);
        unsigned char b[2];
        grid.ReadBytes(b, 2);
        cell = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    });
    return cell / kCellUnitsPerDegree;
}

double GetMagVarOpen(double latitudeDeg, double longitudeDeg) {
    if (MagVarFileNo == 0) return 0.0;
    return CellAt(g_openGrid, CellOffset(latitudeDeg, longitudeDeg));
}

void OpenMagVarGrid() {
    CloseMagVarGrid();
    g_openGrid.clear();
    rt::SkipOnError([&] {
        const int fileNo = rt::FreeFile();
        rt::File& grid = rt::Open(fileNo, MagVarGridPath(), rt::OpenMode::BinaryRead);
        MagVarFileNo = static_cast<int16_t>(fileNo);
        g_openGrid = grid.ReadAll();
    });
}

void CloseMagVarGrid() {
    if (MagVarFileNo != 0) {
        rt::SkipOnError([] { rt::Close(MagVarFileNo); });
        MagVarFileNo = 0;
    }
    g_openGrid.clear();
    g_openGrid.shrink_to_fit();
}
