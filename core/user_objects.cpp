/*
 * Reads the user-objects file into UserObjectTable. LoadUserObjects empties the table inside a
 * table-change scope and hands the open file to ReadObjects. ReadObjects alternates between header
 * lines, which give an object's kind, width and colour, and the point lines that follow each
 * header. An exception anywhere, including a point line without a comma, empties the whole table
 * again.
 */
#include "core/user_objects.h"

#include <algorithm>
#include <memory>

#include "core/db_tables.h"
#include "core/table_generation.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr const char* kUserObjectsPath = "\\database\\userObj.txt";

bool IsObjectLine(const std::string& line) {
    return rt::StartsWithNoCase(line, "L") || rt::StartsWithNoCase(line, "FP") ||
           rt::StartsWithNoCase(line, "UP");
}

// The number after the comma at p (1-based; 0 reads from the start of the line).
double NumberAfter(const std::string& line, size_t p) {
    return rt::Val(rt::Mid(line, p + 1));
}

int32_t ColourComponent(double v) {
    // A negative component would borrow from its neighbour in the packed colour: 0 instead.
    return std::clamp<int32_t>(rt::CInt(v), 0, 255);
}

void ReadObjects(rt::File& file) {
    bool readNext = true;
    std::string line;
    while (!file.Eof()) {
        if (readNext) line = file.LineInput();
        if (line.empty() || line[0] == '#') {
            readNext = true;
            continue;
        }
        if (!IsObjectLine(line)) {
            readNext = true;
            continue;
        }
        // The inner loop ends by reading the next header, so the outer loop must reuse that line
        // rather than read a new one.
        readNext = false;
        ++UserObjectLast;
        UserObjectTable.redimPreserve(UserObjectLast);
        ShapeRecord& obj = UserObjectTable[UserObjectLast];
        obj = ShapeRecord{};
        // The box starts inverted so that the first point sets all four edges. An object without
        // points keeps this box and LastPointIndex -1.
        obj.North = -90;
        obj.East = -180;
        obj.South = 90;
        obj.West = 180;
        const char kindLetter = rt::UCase(line.substr(0, 1))[0];
        obj.Kind = kindLetter == 'L' ? 1 : kindLetter == 'F' ? 2 : 3;
        const size_t p1 = rt::InStr(line, ",");
        // With no comma InStr returns 0, so the number is read from the start of the line. The
        // leading letter makes it 0, and the width clamps to 1.
        obj.LineWidth = std::clamp<int32_t>(rt::CLng(NumberAfter(line, p1)), 1, 3);
        const size_t p2 = rt::InStr(line, ",", p1 + 1);
        const int32_t red = ColourComponent(NumberAfter(line, p2));
        const size_t p3 = rt::InStr(line, ",", p2 + 1);
        const int32_t green = ColourComponent(NumberAfter(line, p3));
        const size_t p4 = rt::InStr(line, ",", p3 + 1);
        const int32_t blue = ColourComponent(NumberAfter(line, p4));
        // Red sits in the low byte: 255,0,0 gives 255 and 0,0,255 gives 16711680.
        obj.Colour = red + 256 * green + 65536 * blue;
        obj.LastPointIndex = -1;

        while (!file.Eof()) {
            line = file.LineInput();
            if (line.empty() || line[0] == ' ' || line[0] == '#') continue;
            // A first byte above '9' ends the points. Digits and signs such as '-' or '.' sort
            // below it and are read as points.
            if (static_cast<unsigned char>(line[0]) > 57) break; // goes back to the outer loop
            const size_t p = rt::InStr(line, ",");
            if (p == 0) rt::Raise(rt::kErrInvalidCall, "point line without a comma");
            const float lat = rt::CSng(rt::Val(rt::Left(line, p - 1)));
            const float lon = rt::CSng(NumberAfter(line, p));
            // Points outside latitude ±90 or longitude ±180 are dropped without an error.
            if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180)) continue;
            ++obj.LastPointIndex;
            obj.Points.redimPreserve(obj.LastPointIndex);
            obj.Points[obj.LastPointIndex] = ShapePoint{lat, lon};
            if (lat <= obj.South) obj.South = lat;
            if (lat >= obj.North) obj.North = lat;
            if (lon <= obj.West) obj.West = lon;
            if (lon >= obj.East) obj.East = lon;
        }
    }
}

} // namespace

void LoadUserObjects() {
    // The change object is constructed first, so the whole reload, including the emptying on
    // error, happens during its lifetime.
    const TableChange change(TableKind::kUserObjects);
    UserObjectLast = -1;
    UserObjectTable.clear();
    const std::string path = rt::AppFile(kUserObjectsPath);
    // A missing file leaves the table empty without an error.
    if (!rt::FileExists(path)) return;
    try {
        rt::File file(path, rt::OpenMode::Input);
        ReadObjects(file);
    } catch (const std::exception&) {
        // Any error hides every user object, not only the one being read.
        UserObjectLast = -1;
        UserObjectTable.clear();
    }
}

} // namespace nvx
