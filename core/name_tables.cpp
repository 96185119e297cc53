/*
 * Fills global lookup tables that turn numeric database codes into display text, one Fill function
 * per table, each writing fixed entries by position. Entries that no Fill function writes stay
 * empty. RunwayNumberText reads no table: it maps the two-digit designators 37 to 44 to compass
 * letters.
 */
#include "core/name_tables.h"

#include "platform/rt/text.h"

namespace nvx {

rt::FixedTable<std::string, 0, 37> ParkingNames;
rt::FixedTable<std::string, 0, 13> ParkingTypeNames;
rt::FixedTable<std::string, 0, 12> ComTypeNames;
rt::FixedTable<std::string, 0, 256> SurfaceNames;
rt::FixedTable<std::string, 0, 3> FuelUnitNames;

void FillParkingNames() {
    static const char* const kNames[] = {"None",      "Parking",    "N Parking", "NE Parking",
                                         "E Parking", "SE Parking", "S Parking", "SW Parking",
                                         "W Parking", "NW Parking", "Gate",      "Dock"};
    int code = 0;
    for (const char* name : kNames)
        ParkingNames[code++] = name;
    // The 26 letters follow the twelve fixed names, so codes 12..37 fill the table to its last
    // index: "Gate A" is code 12 and "Gate Z" is code 37.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        ParkingNames[code++] = std::string("Gate ") + letter;
}

void FillParkingTypeNames() {
    static const char* const kNames[] = {"Ramp GA",     "Ramp GA Small",  "Ramp GA Medium",  "Ramp GA Large",
                                         "Ramp Cargo",  "Ramp Mil Cargo", "Ramp Mil Combat", "Gate Small",
                                         "Gate Medium", "Gate Heavy",     "Dock GA",         "Fuel Box",
                                         "Service"};
    // Codes start at 1, so the 13 names take codes 1..13 and index 0 stays empty.
    int code = 1;
    for (const char* name : kNames)
        ParkingTypeNames[code++] = name;
}

void FillComTypeNames() {
    static const char* const kNames[] = {"ATIS",      "MultiCom", "Unicom",    "CTAF",   "Ground", "Tower",
                                         "Clearance", "Approach", "Departure", "Center", "FSS",    "ASOS"};
    // The 12 names take codes 1..12, and index 0 stays empty.
    int code = 1;
    for (const char* name : kNames)
        ComTypeNames[code++] = name;
}

void FillSurfaceNames() {
    static const char* const kNames[] = {"Concrete",  "Grass",      "Water",   "Unclear3", "Asphalt",
                                         "Unclear5",  "Unclear6",   "Clay",    "Snow",     "Unclear9",
                                         "Unclear10", "Unclear11",  "Dirt",    "Coral",    "Gravel",
                                         "Oil",       "Steel Mats", "Bitumen", "Brick",    "Macadam",
                                         "Planks",    "Sand",       "Shale",   "Tarmac",   "Dirt"};
    // The 25 names take codes 0..24, and codes 12 and 24 both give "Dirt". Code 254 is set on its
    // own, and every other code stays empty.
    int code = 0;
    for (const char* name : kNames)
        SurfaceNames[code++] = name;
    SurfaceNames[254] = "Unknown";
}

void FillFuelUnitNames() {
    // The four units fill indexes 0..3, the table's whole range.
    FuelUnitNames[0] = "gal";
    FuelUnitNames[1] = "lbs";
    FuelUnitNames[2] = "kg";
    FuelUnitNames[3] = "lit";
}

std::string RunwayNumberText(std::string_view designator) {
    static const char* const kCompass[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    rt::FixedText<2> field;
    field.assign("");
    // Only the first two characters are compared. So "41L" gives "S" padded in the two-character
    // field, then "L", while "09L" keeps the blank field and adds only "L".
    std::string firstTwo = rt::Left(designator, 2);
    for (int n = 37; n <= 44; ++n)
        if (firstTwo == std::to_string(n)) field = kCompass[n - 37];
    return field.raw() + rt::Right(designator, 1);
}

} // namespace nvx
