// The runway ends grid of the airport information window: one row per runway end (a helipad
// takes one), with magnetic heading, size, surface, the end's ILS and an NDB on its approach.
#include <string>

#include "airports/apprev.h"
#include "core/approach_aids.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/name_tables.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// A numeric identifier loses its leading zeros: "0012" is trimmed, found all digits, read by
// rt::Val and returned by rt::CLng as "12". An empty trimmed text or any non-digit, a sign
// included, returns the stored text untouched, with no trimming.
const char kDegree[] = "\xB0";

// A numeric identifier reads as a number ("0012" -> "12"); any other stays as stored.
std::string AidIdent(const std::string& stored) {
    const std::string t = rt::Trim(stored);
    if (t.empty()) return stored;
    for (char ch : t)
        if (ch < '0' || ch > '9') return stored;
    return std::to_string(rt::CLng(rt::Val(t)));
}

// The heading is made a whole number by rt::CInt and padded to three digits, so 7 gives "007"
// followed by kDegree.
std::string HeadingText(double magnetic) {
    return rt::Format(rt::CInt(magnetic), "000") + kDegree;
}

} // namespace

void APPrev::FillRunwayGrid() {
    gui::Grid* g = grdRunways;
    // Every old row is blanked, however many the last airport had.
    static const int kBlanks[8] = {10, 5, 10, 10, 8, 10, 8, 10};
    // Row 0 is never touched. Each cell is blanked on its own under SkipOnError, so a failing cell
    // does not stop the rest.
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < 8; ++c)
            rt::SkipOnError([&] { g->SetTextMatrix(r, c, rt::Space(kBlanks[c])); });

    const nvx::AirportEntry& a = nvx::AirportTable[ShownAirportIndex];
    // A negative runway count counts as no runways.
    const int n = a.RunwayCount > 0 ? a.RunwayCount : 0;
    // More than three runways need one row per end plus row 0: 4 runways give 9 rows. Three or
    // fewer give 8 rows, and at most 6 ends fit in them.
    rt::SkipOnError([&] { g->SetRows(n > 3 ? 2 * n + 1 : 8); });

    // Shared with writeEnd, which advances it once per end even when some of that end's cells
    // failed.
    int row = 1;
    auto writeEnd = [&](const nvx::RunwayEntry& r, const std::string& id, float courseTrue, const std::string& ilsKey) {
        rt::SkipOnError([&] { g->SetTextMatrix(row, 0, id); });
        rt::SkipOnError([&] {
            // The magnetic course is the true course minus the airport's MagVar: a course of 90
            // with MagVar 10 shows "080".
            g->SetTextMatrix(row, 1, HeadingText(nvx::NormalizeHeading(static_cast<float>(courseTrue - a.MagVar))));
        });
        rt::SkipOnError([&] { g->SetTextMatrix(row, 2, rt::Format(r.LengthFt, "00000") + "ft"); });
        rt::SkipOnError([&] { g->SetTextMatrix(row, 3, rt::Format(r.WidthFt, "00000") + "ft"); });
        rt::SkipOnError([&] { g->SetTextMatrix(row, 4, NameOrEmpty(nvx::SurfaceNames, r.Surface)); });
        rt::SkipOnError([&] {
            const nvx::RunwayIlsInfo ils = nvx::FindRunwayIls(ShownAirportIndex, ilsKey);
            // With no ILS frequency, columns 5 and 6 keep the blanks written above.
            if (ils.IlsFrequency <= 0) return;
            g->SetTextMatrix(row, 5, rt::Format(ils.IlsFrequency, "000.00") + "  " + AidIdent(ils.IlsIdent));
            // A glide slope outside 0 to 20, exclusive, shows as "none".
            const bool plausible = ils.GlideSlope > 0 && ils.GlideSlope < 20;
            g->SetTextMatrix(row, 6, plausible ? rt::Format(ils.GlideSlope, "00.00") : std::string("none"));
        });
        rt::SkipOnError([&] {
            // Both ends search with the runway's own Lat and Lon, each along its own course.
            const nvx::ApproachNdb ndb = nvx::FindApproachNdb(courseTrue, r.Lat, r.Lon);
            if (ndb.NdbFrequency <= 0) return;
            g->SetTextMatrix(row, 7, rt::Format(ndb.NdbFrequency, "000.00") + "  " + AidIdent(ndb.NdbIdent));
        });
        ++row;
    };

    for (int i = 0; i < n; ++i) {
        rt::SkipOnError([&] {
            const nvx::RunwayEntry& r = a.Runways[i];
            // A primary end of "00H", after trimming, marks a helipad: it gets one "Heli" row and
            // no secondary end.
            const bool heli = rt::Trim(r.PrimaryEnd.view()) == "00H";
            const std::string primary = r.PrimaryEnd.raw();
            writeEnd(r, (heli ? "Heli  " : "Rwy ") + primary, r.Heading, r.PrimaryIls.raw());
            if (heli) return;
            // The secondary end's course is the primary heading plus 180, passed through
            // NormalizeHeading.
            const float reciprocal = nvx::NormalizeHeading(static_cast<float>(r.Heading + 180.0f));
            writeEnd(r, "Rwy " + r.SecondaryEnd.raw(), reciprocal, r.SecondaryIls.raw());
        });
    }
}
