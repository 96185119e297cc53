/*
 * Unit conversions with fixed factors, plus the documents-folder lookup, which is returned with a
 * NUL within 256 bytes.
 */
#include "core/units.h"

#include <cmath>

#include <QStandardPaths>
#include <QString>

#include "core/globals.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

int32_t RoundToLong(float x) {
    return rt::CLng(std::floor(static_cast<double>(x) + 0.5));
}

double FeetToMetres(double feet) {
    return std::floor(feet / 3.2809);
}

float FeetToNm(double feet) {
    return rt::CSng(feet / 6076.131);
}

double NmToFeet(double nm) {
    return nm * 6076.115;
}

int32_t ConvertFuelUnits(int32_t gallons) {
    // Units 1, 2 and 3 multiply by 6.66, 3.028 and 3.785 and then floor, so 10 gallons in unit 3
    // gives 37.
    switch (FuelUnit) {
    case 1:
        return rt::CLng(std::floor(gallons * 6.66));
    case 2:
        return rt::CLng(std::floor(gallons * 3.028));
    case 3:
        return rt::CLng(std::floor(gallons * 3.785));
    default:
        return gallons;
    }
}

std::string GetDocumentsFolder() {
    // The stored value comes with its terminating NUL, as the registry reports it.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) return {};
    std::string text = rt::FromUnicode(folder);
    // With its NUL the result must fit in 256 bytes, so the longest path kept is 255 bytes. Longer
    // paths give ''.
    if (text.size() + 1 > 256) return {};
    return text + '\0';
}

} // namespace nvx
