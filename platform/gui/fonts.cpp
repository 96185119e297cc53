#include "platform/gui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <map>
#include <string>

#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

// The Wine faces: each file's family, for the log line when one is missing, and whether the face
// is drawn from bitmap strikes only.
struct WineFace {
    const char* file;
    const char* family;
    bool bitmap;
};
constexpr WineFace kWineFaces[] = {
    {"ms_sans_serif.ttf", "MS Sans Serif", true},
    {"small_fonts.ttf", "Small Fonts", true},
    {"tahoma.ttf", "Tahoma", false},
    {"tahomabd.ttf", "Tahoma Bold", false},
};

// Clears the average character width of a font file's OS/2 table. Qt reads that field (in font
// units) of a bitmap face as pixels: "MS Sans Serif" would report 611 px, and every empty or
// word-wrapped label, which asks its layout for room from that width, would widen its window up
// to the screen's. Without the field Qt measures the face's "x", as for any face that gives none.
void ClearAverageCharWidth(QByteArray& font) {
    const auto u16 = [&](qsizetype at) { return (quint32(quint8(font[at])) << 8) | quint8(font[at + 1]); };
    const auto u32 = [&](qsizetype at) { return (u16(at) << 16) | u16(at + 2); };
    if (font.size() < 12) return;
    const quint32 tables = u16(4);
    for (quint32 i = 0; i < tables && 12 + 16 * (i + 1) <= quint32(font.size()); ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        if (font.mid(entry, 4) != "OS/2") continue;
        const qsizetype table = qsizetype(u32(entry + 8));
        if (table >= 0 && table + 4 <= font.size()) font[table + 2] = font[table + 3] = 0;
        return;
    }
}

// A named family, the face with its metrics and the face that stands in when that one is missing.
// A bitmap twin has one strike, drawn for an em height of strikeEm pixels (its cell is taller by
// the internal leading); at other heights its scalable sibling serves.
struct Twin {
    const char* name; // lower case
    const char* family;
    const char* fallback;
    int strikeEm; // 0: scalable
};
constexpr Twin kTwins[] = {
    {"ms sans serif", "MS Sans Serif", "DejaVu Sans", 11}, // 8 and 8.25 points
    {"small fonts", "Small Fonts", "DejaVu Sans", 9},      // 6.75 and 7 points
    {"tahoma", "Tahoma", "DejaVu Sans", 0},
    {"arial", "Liberation Sans", "DejaVu Sans", 0},
    {"courier new", "Liberation Mono", "DejaVu Sans Mono", 0},
    {"courier", "Liberation Mono", "DejaVu Sans Mono", 0},
    {"times new roman", "Liberation Serif", "DejaVu Serif", 0},
};
constexpr const char* kBitmapSibling = "Tahoma";

std::mutex g_mutex;
// Families looked up since the faces were loaded: the surfaces change fonts many times a repaint.
std::map<std::string, bool, std::less<>> g_available;

// True when the family is there; a missing one is logged once with the face that stands in.
bool Available(const char* family, const char* standIn) {
    std::lock_guard lock(g_mutex);
    auto it = g_available.find(std::string_view(family));
    if (it != g_available.end()) return it->second;
    const bool there = QFontDatabase::hasFamily(rt::ToUnicode(family));
    g_available.emplace(family, there);
    if (!there) qWarning("fonts: the face \"%s\" is missing; \"%s\" stands in", family, standIn);
    return there;
}

const Twin* FindTwin(std::string_view name) {
    const std::string n = rt::LCase(rt::Trim(name));
    if (n.empty()) return &kTwins[0];
    for (const Twin& t : kTwins)
        if (n == t.name) return &t;
    return nullptr;
}

} // namespace

void LoadFaces(const std::string& folder) {
    const QDir dir(rt::PathToUnicode(folder));
    for (const WineFace& f : kWineFaces) {
        const QString path = dir.filePath(rt::PathToUnicode(f.file));
        QFile file(path);
        QByteArray font = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (f.bitmap) ClearAverageCharWidth(font);
        if (font.isEmpty() || QFontDatabase::addApplicationFontFromData(font) < 0)
            qWarning("fonts: \"%s\" not loaded from %s", f.family, rt::PathFromUnicode(path).c_str());
    }
    {
        std::lock_guard lock(g_mutex);
        g_available.clear();
    }
    QApplication::setFont(FaceFont("MS Sans Serif", 8.25f));
}

int FontPixelSize(float points, int dpi) {
    return std::max(1, int(std::lround(double(points) * dpi / 72.0)));
}

Face MapFace(std::string_view name, int pixelSize, bool bold) {
    const Twin* twin = FindTwin(name);
    if (!twin) return {std::string(rt::Trim(name)), pixelSize, bold};
    if (twin->strikeEm != 0) {
        // The strike serves its own height and the one on either side, as the font mapper's
        // nearest-height choice does; it has no bold.
        if (!bold && std::abs(pixelSize - twin->strikeEm) <= 1 && Available(twin->family, kBitmapSibling))
            return {twin->family, pixelSize, false};
        if (Available(kBitmapSibling, twin->fallback)) return {kBitmapSibling, pixelSize, bold};
        return {twin->fallback, pixelSize, bold};
    }
    if (Available(twin->family, twin->fallback)) return {twin->family, pixelSize, bold};
    return {twin->fallback, pixelSize, bold};
}

QFont FaceFont(std::string_view name, float points, bool bold, int dpi) {
    const Face face = MapFace(name, FontPixelSize(points, dpi), bold);
    QFont f(rt::ToUnicode(face.family));
    f.setPixelSize(face.pixelSize);
    f.setBold(face.bold);
    // Letter for letter: no joined forms (the bitmap "MS Sans Serif" joins T and M into a
    // trademark sign, Tahoma and DejaVu f and i), no kerning, and each letter whole pixels wide,
    // so that a text is as wide as its letters together and labels sit where their widths put
    // them. The application's font hands both on to every control.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

} // namespace gui
