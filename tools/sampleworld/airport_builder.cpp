/*
 * Builds one ModelAirport from an AirportSite. The site's class picks a ClassPlan that bounds the
 * number and length of runways, the parking count, and whether the field gets ILS and a taxi
 * layout. Runways are laid first. ILS approaches then take idents from the back of the caller's
 * pool, and addIls appends each ILS and its markers to the model. After the frequencies, a field
 * without ground layout gets only a row of parking spots by runway 0; any other field gets taxi
 * points and paths, an apron and parking, all placed relative to runway 0. Every random choice
 * comes from rng in a fixed order, so the same seed and sites give the same airport.
 */
#include "tools/sampleworld/airport_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sampleworld/geo.h"

namespace sampleworld {

using namespace testsupport;

namespace {

constexpr double kMetresPerNm = 1852.0;

BglPoint bp(LatLon p) {
    return {p.lat, p.lon};
}
LatLon ll(BglPoint p) {
    return {p.lat, p.lon};
}
// Converts feet to whole millimetres at 304.8 mm per foot, rounding to nearest; for example, 1000
// ft gives 304800.
int32_t mm(double feet) {
    return static_cast<int32_t>(std::lround(feet * 304.8));
}

// The per-class ranges that the rng draws stay within. With ground false, BuildAirport returns
// early with only a ramp of parking spots and no taxiways or apron.
struct ClassPlan {
    int runwaysMin, runwaysMax;
    double lengthMin, lengthMax; // metres
    int parkings;
    bool ils;
    bool ground; // taxiways and aprons
};

ClassPlan planFor(AirportClass c) {
    switch (c) {
    case AirportClass::Hub:
        return {3, 4, 3000, 4000, 48, true, true};
    case AirportClass::Major:
        return {2, 3, 2400, 3500, 20, true, true};
    case AirportClass::Regional:
        return {1, 2, 1400, 2500, 6, false, true};
    case AirportClass::Strip:
        return {1, 1, 500, 1200, 2, false, false};
    }
    // Reached only for a value outside the four listed classes; with zero parkings that field gets
    // no parking at all.
    return {1, 1, 500, 1200, 0, false, false};
}

// Rounds to the nearest ten degrees and maps 0 to 36. For example, 184° gives 18, and 355° gives
// lround(35.5) = 36, then 36 % 36 = 0, which becomes 36.
uint8_t runwayNumber(double headingDeg) {
    int n = static_cast<int>(std::lround(headingDeg / 10.0)) % 36;
    return static_cast<uint8_t>(n == 0 ? 36 : n);
}

struct RunwayEnds {
    LatLon primary, secondary;
};

// The primary end lies behind the centre (heading + 180), so an aircraft landing on headingDeg
// crosses it first. For example, a 3000 m runway puts each end 1500 / 1852 ≈ 0.81 NM from the
// centre.
RunwayEnds ends(const BglRunway& r) {
    double halfNm = r.lengthM / 2 / kMetresPerNm;
    return {Offset(ll(r.centre), r.headingDeg + 180, halfNm), Offset(ll(r.centre), r.headingDeg, halfNm)};
}

// Pads single digits with a zero and adds L, R or C for designators 1 to 3. For example, number 9
// with designator 1 gives "09L"; designator 0 adds no letter.
std::string runwayText(uint8_t number, uint8_t designator) {
    std::string s = (number < 10 ? "0" : "") + std::to_string(number);
    switch (designator) {
    case 1:
        return s + "L";
    case 2:
        return s + "R";
    case 3:
        return s + "C";
    default:
        return s;
    }
}

// An ILS on the approach to the end at `threshold`, landing on `course`.
void addIls(ModelAirport& a, const BglRunway& rw, LatLon threshold, LatLon farEnd, double course,
            const std::string& ident, Rng& rng, bool withDme, uint8_t number, uint8_t designator) {
    BglNavaid ils;
    ils.kind = 4;
    ils.ident = ident;
    ils.identLowBits = static_cast<uint8_t>(rng.below(32));
    ils.position = bp(Offset(farEnd, course, 0.15)); // localizer beyond the far end
    ils.elevationMm = rw.elevationMm;
    // The base is 108.10 MHz, plus 0.2 MHz steps, plus an optional 50 kHz. For example, step 3
    // with the extra 50 kHz gives 108.75 MHz; the highest value is 111.95 MHz.
    ils.hz = 108100000 + 200000 * static_cast<int32_t>(rng.below(20)) +
             (rng.chance(0.5) ? 50000 : 0); // odd tenths
    ils.localizerHeading = static_cast<float>(course);
    ils.localizerWidth = 5.0f;
    // Every class except Regional always gets a glide slope; a Regional ILS gets one 80% of the
    // time.
    if (a.site.cls != AirportClass::Regional || rng.chance(0.8)) {
        BglGlideSlope gs;
        // The glide slope antenna sits 0.08 NM to the right of the threshold, seen along the
        // landing course.
        gs.position = bp(Offset(threshold, course + 90, 0.08));
        gs.elevationMm = rw.elevationMm;
        gs.rangeM = 18520;
        gs.pitchDeg = rng.chance(0.85) ? 3.0f : 3.2f;
        ils.glideSlope = gs;
    }
    ils.dme = withDme;
    // For example, the name reads "City ILS 27R". It uses the number and designator of the end
    // being served, which the caller passes in.
    ils.name = a.site.city + " ILS " + runwayText(number, designator);
    a.ils.push_back(std::move(ils));

    // Markers before the threshold: outer at 4 NM, middle at 0.6 NM, inner for hubs.
    double back = course + 180;
    a.markers.push_back({2, bp(Offset(threshold, back, 4.0)), rw.elevationMm});
    a.markers.push_back({1, bp(Offset(threshold, back, 0.6)), rw.elevationMm});
    if (a.site.cls == AirportClass::Hub)
        a.markers.push_back({0, bp(Offset(threshold, back, 0.15)), rw.elevationMm});
}

} // namespace

// ilsIdents is consumed from the back, one ident per ILS. An empty pool simply means no ILS;
// nothing fails.
ModelAirport BuildAirport(const AirportSite& site, Rng& rng, std::vector<std::string>& ilsIdents) {
    ModelAirport a;
    a.site = site;
    ClassPlan plan = planFor(site.cls);
    LatLon arp{site.lat, site.lon};
    BglAirport& b = a.bgl;
    b.ident = site.ident;
    b.identLowBits = static_cast<uint8_t>(rng.below(32));
    b.position = bp(arp);
    b.elevationMm = mm(site.elevationFt);
    // The tower goes on a random bearing, 0.1 to 0.4 NM from the reference point.
    b.tower = bp(Offset(arp, rng.uniform(0, 360), rng.uniform(0.1, 0.4)));
    if (rng.chance(0.5)) b.nameChild = site.name;

    // Runways: the first along a main heading, parallels beside it, a crossing one for big fields.
    int count = rng.range(plan.runwaysMin, plan.runwaysMax);
    // Headings stay below 180°, so primary numbers are 36 or 1 to 18, and secondary numbers are 18
    // or 19 to 36.
    double mainHeading = rng.uniform(0, 180);
    const double mainLength = rng.uniform(plan.lengthMin, plan.lengthMax);
    const uint16_t surface = site.cls == AirportClass::Strip
                                 ? static_cast<uint16_t>(std::array<int, 4>{1, 12, 4, 14}[rng.below(4)])
                                 : 4;
    // Three or more runways always include the parallel; with two, it is 60% parallel and 40%
    // crossing.
    const bool secondParallel = count >= 3 || (count == 2 && rng.chance(0.6));
    // The crossing heading is 40° to 80° off the main one, folded back below 180°. For example,
    // 150 + 60 = 210 becomes 30.
    const double crossHeading = std::fmod(mainHeading + rng.uniform(40, 80), 180.0);
    for (int i = 0; i < count; ++i) {
        BglRunway r;
        // 0 and 1 (when parallel) are a left/right pair; 2 and 3 cross them, 3 beside 2.
        const bool crossing = i >= 2 || (i == 1 && !secondParallel);
        const double heading = crossing ? crossHeading : mainHeading;
        // Runway 1 of a parallel pair sits 0.55 NM to the right of the main heading, and runway 3
        // sits 0.5 NM to the right of runway 2. The others are centred on the reference point.
        const double sideNm = i == 1 && !crossing ? 0.55 : (i == 3 ? 0.5 : 0.0);
        r.centre = bp(Offset(arp, heading + 90, sideNm));
        // The heading is kept to one decimal place. The ILS course and the runway ends use this
        // rounded value.
        r.headingDeg = static_cast<float>(std::round(heading * 10) / 10);
        // Crossing runways are 70% of the drawn main length; the others are 85–100% of it.
        r.lengthM =
            static_cast<float>(std::round(crossing ? mainLength * 0.7 : mainLength * rng.uniform(0.85, 1.0)));
        r.widthM = static_cast<float>(
            site.cls == AirportClass::Strip ? 18 : (site.cls == AirportClass::Regional ? 30 : 45));
        r.surface = surface;
        // Each runway's elevation varies up to 1500 mm (1.5 m) either side of the airport's.
        r.elevationMm = b.elevationMm + static_cast<int32_t>(rng.range(-1500, 1500));
        r.primaryNumber = runwayNumber(heading);
        // Numbers 19 and up give number − 18 and the rest give number + 18. For example, 36 gives
        // 18 and 5 gives 23.
        r.secondaryNumber =
            static_cast<uint8_t>(r.primaryNumber > 18 ? r.primaryNumber - 18 : r.primaryNumber + 18);
        const bool leftOfPair = (i == 0 && secondParallel) || (i == 2 && count == 4);
        const bool rightOfPair = (i == 1 && secondParallel) || i == 3;
        // Designator 1 prints L and 2 prints R. The right-hand runway of a pair is R from its
        // primary end and L from the other, so the two ends carry opposite designators. For
        // example, with three runways, runway 0 is L/R, runway 1 is R/L, and runway 2 has none.
        if (leftOfPair) r.primaryDesignator = 1, r.secondaryDesignator = 2;
        if (rightOfPair) r.primaryDesignator = 2, r.secondaryDesignator = 1;
        if (site.cls == AirportClass::Strip && rng.chance(0.1))
            r.primaryNumber = 37 + static_cast<uint8_t>(rng.below(8));
        // A runway child the builder steps over (an offset threshold).
        if (rng.chance(0.3)) r.children.push_back(ChildRecord(0x05, Bytes(14, '\0')));
        b.runways.push_back(std::move(r));
    }

    if (plan.ils) {
        // Each runway gets an ILS on its primary end until the pool runs dry. Only on Hub fields
        // is DME on.
        for (size_t i = 0; i < b.runways.size() && !ilsIdents.empty(); ++i) {
            BglRunway& r = b.runways[i];
            RunwayEnds e = ends(r);
            r.primaryIls = ilsIdents.back();
            ilsIdents.pop_back();
            addIls(a, r, e.primary, e.secondary, r.headingDeg, r.primaryIls, rng,
                   site.cls == AirportClass::Hub, r.primaryNumber, r.primaryDesignator);
            // Only a Hub's first runway also gets an approach from the other end. Its course is
            // the reverse heading and its DME is always on.
            if (site.cls == AirportClass::Hub && i == 0 && !ilsIdents.empty()) {
                r.secondaryIls = ilsIdents.back();
                ilsIdents.pop_back();
                addIls(a, r, e.secondary, e.primary, std::fmod(r.headingDeg + 180.0, 360.0), r.secondaryIls,
                       rng, true, r.secondaryNumber, r.secondaryDesignator);
            }
        }
    } else if (site.cls == AirportClass::Regional && rng.chance(0.3) && !ilsIdents.empty()) {
        // Only Regional can reach this branch, since Hub and Major plans have ils set. It adds at
        // most one ILS, with no DME, on runway 0.
        BglRunway& r = b.runways[0];
        RunwayEnds e = ends(r);
        r.primaryIls = ilsIdents.back();
        ilsIdents.pop_back();
        addIls(a, r, e.primary, e.secondary, r.headingDeg, r.primaryIls, rng, false, r.primaryNumber,
               r.primaryDesignator);
    }

    // Frequencies.
    auto freq = [&](uint16_t type, const std::string& name) {
        // Steps of 25 kHz up from 118.000 MHz; for example, step 40 gives 119.000 MHz. Step 759
        // gives the top value, 136.975 MHz.
        b.frequencies.push_back({type, 118000000 + 25000 * static_cast<int32_t>(rng.below(760)), name});
    };
    if (site.cls == AirportClass::Strip) {
        // A strip gets a single frequency, and its name is empty 30% of the time.
        freq(3, rng.chance(0.7) ? site.city + " Unicom" : "");
    } else {
        freq(1, site.city + " ATIS");
        freq(6, site.city + " Tower");
        // This comparison, like the gates check further on, uses the declared order of
        // AirportClass.
        if (site.cls >= AirportClass::Major) {
            freq(5, site.city + " Ground");
            freq(8, site.city + " Approach");
            freq(7, site.city + " Clearance");
        }
        if (site.cls == AirportClass::Hub) freq(9, site.city + " Departure");
    }

    // Only the Strip plan has ground off. Its parking spots start on a ramp 0.06 NM right of
    // runway 0's centre and run 0.02 NM apart along the heading.
    if (!plan.ground) {
        if (plan.parkings > 0) {
            LatLon ramp = Offset(ll(b.runways[0].centre), b.runways[0].headingDeg + 90, 0.06);
            for (int k = 0; k < plan.parkings; ++k)
                b.parkings.push_back({1,
                                      1,
                                      static_cast<uint16_t>(k + 1),
                                      10.0f,
                                      bp(Offset(ramp, b.runways[0].headingDeg, 0.02 * k)),
                                      {}});
        }
        return a;
    }

    // Ground layout along the first runway: a parallel taxiway with three connectors, an apron
    // beside it and parking on the apron.
    const BglRunway& main = b.runways[0];
    // The whole layout is placed relative to runway 0, using its rounded heading.
    const double h = main.headingDeg;
    RunwayEnds e = ends(main);
    const double sideNm = 0.1;
    LatLon t0 = Offset(e.primary, h + 90, sideNm), t2 = Offset(e.secondary, h + 90, sideNm);
    LatLon t1 = Offset(ll(main.centre), h + 90, sideNm);
    LatLon apronCentre = Offset(t1, h + 90, 0.15);
    // The paths below refer to these points by position: 0–2 are the runway ends and centre, 3–5
    // the taxiway points 0.1 NM to the right, and 6 the apron centre. Reordering this list breaks
    // the paths.
    b.taxiPoints = {bp(e.primary), bp(ll(main.centre)), bp(e.secondary), bp(t0), bp(t1),
                    bp(t2),        bp(apronCentre)};
    b.taxiNames = {"A", "B", "C", "D"};
    // The first two fields index taxiPoints, and the last indexes taxiNames, so 1 is "B" and 3 is
    // "D".
    b.taxiPaths = {
        {0, 1, 0x02, 0}, {1, 2, 0x02, 0}, // runway paths: not written to the taxiway file
        {3, 4, 0x61, 0}, {4, 5, 0x61, 0}, // the parallel taxiway A
        {0, 3, 0x61, 1}, {2, 5, 0x61, 2}, // connectors B and C
        {1, 4, 0x04, 3},                  // a plain path
        {4, 6, 0x21, 0},                  // a drawn-only path: dropped by the builder
    };

    BglApron apron;
    // The apron grows with parking count. For example, a Hub's 48 spots give a half length of 0.12
    // + 0.12 = 0.24 NM; a Regional's 6 give 0.135 NM.
    double halfLenNm = 0.12 + 0.01 * plan.parkings / 4.0, halfWidthNm = 0.06;
    // Corners at 45° and 315° take the forward half length and 45° and 135° the right half width,
    // so the four vertices go round the rectangle in order.
    for (double corner : {45.0, 135.0, 225.0, 315.0}) {
        double along = (corner < 90 || corner > 270) ? halfLenNm : -halfLenNm;
        double across = corner < 180 ? halfWidthNm : -halfWidthNm;
        apron.vertices.push_back(bp(Offset(Offset(apronCentre, h, along), h + 90, across)));
    }
    // Half the aprons carry extra zero bytes, always a multiple of four.
    if (rng.chance(0.5)) apron.trailing = Bytes(static_cast<size_t>(rng.range(1, 6)) * 4, '\0');
    b.aprons.push_back(std::move(apron));

    const bool gates = site.cls >= AirportClass::Major;
    for (int k = 0; k < plan.parkings; ++k) {
        BglParking p;
        // Spots alternate 0.03 NM either side of the apron's centre line. Each pair sits 0.012 NM
        // further along, starting 0.02 NM in from the apron's back edge.
        int row = k % 2, col = k / 2;
        p.position =
            bp(Offset(Offset(apronCentre, h, -halfLenNm + 0.02 + col * 0.012), h + 90, row ? 0.03 : -0.03));
        // The first two thirds, rounded down, are gates. A Hub's 48 spots give 32 gates; a Major's
        // 20 give 13.
        if (gates && k < plan.parkings * 2 / 3) {
            // Ten gates share each name code. For example, k = 23 gives name code 14 and number 4.
            p.nameCode = static_cast<uint8_t>(12 + (k / 10) % 26); // Gate A, Gate B, ...
            p.type = static_cast<uint8_t>(8 + rng.below(3));       // gate small / medium / heavy
            p.number = static_cast<uint16_t>(k % 10 + 1);
            p.radiusM = p.type == 10 ? 38.0f : (p.type == 9 ? 24.0f : 18.0f);
            for (int c = 0, n = rng.range(0, 2); c < n; ++c)
                p.airlineCodes.push_back(0x00515800u | static_cast<uint32_t>('A' + rng.below(26))); // "Q X ?"
        } else {
            p.nameCode = static_cast<uint8_t>(1 + rng.below(9)); // Parking, N Parking, ...
            p.type = static_cast<uint8_t>(rng.chance(0.2) ? 5 : 1 + rng.below(4));
            p.number = static_cast<uint16_t>(k + 1);
            p.radiusM = static_cast<float>(rng.range(8, 20));
        }
        b.parkings.push_back(std::move(p));
    }
    // This overrides the number of the last spot only.
    if (site.cls == AirportClass::Hub && plan.parkings > 0)
        b.parkings.back().number = 0x0ABC; // uses all 12 bits
    return a;
}

} // namespace sampleworld
