#include "dbmanager/postprocess.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbmanager/angle_functions.h"
#include "dbmanager/db_writers.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

std::string Key(std::string_view raw) {
    return rt::UCase(rt::Trim(raw));
}

// The length rt::Trim would leave, without the copy.
size_t TrimmedLength(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? 0 : s.find_last_not_of(' ') - b + 1;
}

// ln((1 + sin lat) / cos lat); the pole and beyond have none.
double LatitudeStretch(float latRad) {
    const double lat = latRad; // in 64-bit, as every sine, cosine and logarithm here
    const double q = (1 + std::sin(lat)) / std::cos(lat);
    if (!(q > 0) || !std::isfinite(q)) rt::Raise(rt::kErrInvalidCall, "latitude stretch");
    return std::log(q);
}

} // namespace

double RhumbDistance(float lat1, float lon1, float lat2, float lon2) {
    // With the builder's pi the radian form of 90 degrees stays just short of pi/2, so the
    // logarithm would not fail by itself; the pole has no rhumb line all the same.
    if (std::fabs(lat1) == 90.0f || std::fabs(lat2) == 90.0f) rt::Raise(rt::kErrInvalidCall, "latitude 90");
    if (lon1 == lon2) lon2 = static_cast<float>(lon2 + 1e-5);
    if (lat1 == lat2) lat2 = static_cast<float>(lat2 + 1e-5);
    const float rLat1 = static_cast<float>(DegToRad(lat1));
    const float rLon1 = static_cast<float>(DegToRad(lon1));
    const float rLat2 = static_cast<float>(DegToRad(lat2));
    const float rLon2 = static_cast<float>(DegToRad(lon2));
    const double dE = FlooredMod(static_cast<float>(rLon2 - rLon1), kTwoPi);
    const double dW = FlooredMod(static_cast<float>(rLon1 - rLon2), kTwoPi);
    const double dPhi = LatitudeStretch(rLat2) - LatitudeStretch(rLat1);
    const double tc = dW < dE ? FlooredMod(Atan2(-dW, dPhi), kTwoPi) : FlooredMod(Atan2(dE, dPhi), kTwoPi);
    float d;
    if (std::fabs(static_cast<float>(rLat1 - rLat2)) < static_cast<float>(std::sqrt(1e-15)))
        d = static_cast<float>(MinOf(dE, dW) * std::cos(double{rLat1}));
    else
        d = static_cast<float>(std::fabs(double{rLat2 - rLat1} / std::cos(tc)));
    return d / kPi * 180 * 60;
}

int32_t AssignIls2Airport(RunState& run, const ByteSink& ilsOut, ImportUi* ui, DistanceNm distance) {
    if (ui) ui->SetExplain("   ...assigning ILS to runways and airports!   ");

    struct RunwayEnd {
        int32_t airport;
        rt::FixedText<5> end;
        float lat, lon;
    };
    // Runway ends in list order, reached by ILS ident (a map in place of the scan of the whole
    // list; each ident's ends keep the list order).
    std::vector<RunwayEnd> ends;
    std::unordered_map<std::string, std::vector<size_t>> endsByIdent;
    ends.reserve(static_cast<size_t>(run.IlsTableCount()) * 2);
    endsByIdent.reserve(static_cast<size_t>(run.IlsTableCount()) * 2);
    auto addEnd = [&](int32_t a, const rt::FixedText<5>& ils, const rt::FixedText<5>& end,
                      const RunwayRecord& r) {
        if (TrimmedLength(ils.view()) < 2) return;
        endsByIdent[Key(ils.view())].push_back(ends.size());
        ends.push_back({a, end, r.Lat, r.Lon});
    };
    for (int32_t a = 0; a <= run.LastAirportIndex(); ++a)
        for (const RunwayRecord& r : run.BuilderAirports[static_cast<size_t>(a)].Runways) {
            addEnd(a, r.PrimaryIls, r.PrimaryEnd, r);
            addEnd(a, r.SecondaryIls, r.SecondaryEnd, r);
        }

    if (ui) ui->SetProgressVisible(true);
    int32_t unmeasured = 0;
    const int32_t count = run.IlsTableCount();
    for (int32_t k = 0; k < count; ++k) {
        IlsRecord& ils = run.IlsTable[static_cast<size_t>(k)];
        ils.AirportIndex = -1;
        if (ui && k > 0 && k % 10 == 0) ui->SetProgress(100.0 / (static_cast<double>(count) / k));
        auto it = endsByIdent.find(Key(ils.Ident.view()));
        if (it == endsByIdent.end()) continue;
        for (size_t e : it->second) {
            const RunwayEnd& end = ends[e];
            double d;
            try {
                d = distance(ils.Lat, ils.Lon, end.lat, end.lon);
            } catch (const rt::Error&) {
                ++unmeasured; // a pole: no match for this end, the other ends and ILS go on
                continue;
            }
            if (!(d < kIlsAttachRangeNm)) continue;
            // The copy carries the index of the previous attachment (-1 for the first).
            IlsRecord copy = ils;
            copy.RunwayEnd = end.end;
            run.BuilderAirports[static_cast<size_t>(end.airport)].AppendIls(copy);
            ils.AirportIndex = end.airport;
        }
    }

    rt::ByteWriter w;
    size_t unattached = 0;
    for (const IlsRecord& ils : run.IlsTable)
        if (ils.AirportIndex == -1) ++unattached;
    w.reserve(unattached * kIlsRecordBytes);
    for (const IlsRecord& ils : run.IlsTable)
        if (ils.AirportIndex == -1) PutIls(w, ils);
    if (ilsOut && w.size() > 0) ilsOut(w.buffer());
    return unmeasured;
}

void RemoveIllegalState(RunState& run) {
    // Lower case, so never equal to an upper-cased country.
    std::string queensland = "tovra", ontario = "tovra", maine = "tovra";
    for (const BuilderAirport& a : run.BuilderAirports) {
        // Only these lengths can match, so the others need no key.
        const size_t length = TrimmedLength(a.Rec.State.view());
        if (length != 10 && length != 7 && length != 5) continue;
        const std::string state = Key(a.Rec.State.view());
        if (state == "QUEENSLAND") queensland = Key(a.Rec.Country.view());
        if (state == "ONTARIO") ontario = Key(a.Rec.Country.view());
        if (state == "MAINE") maine = Key(a.Rec.Country.view());
    }
    // A country's bytes decide its key: each distinct field is compared once.
    std::unordered_map<std::string_view, bool> legal;
    legal.reserve(256);
    for (BuilderAirport& a : run.BuilderAirports) {
        auto [it, added] = legal.try_emplace(a.Rec.Country.view(), false);
        if (added) {
            const std::string country = Key(a.Rec.Country.view());
            it->second = country == queensland || country == ontario || country == maine;
        }
        if (!it->second) a.Rec.State = "0";
    }
}

void Check4ILSDoubles(RunState& run) {
    for (BuilderAirport& a : run.BuilderAirports) {
        if (a.Ils.size() < 2) { // nothing to repeat
            a.Rec.IlsCount = static_cast<int32_t>(a.Ils.size());
            continue;
        }
        std::vector<IlsRecord> kept;
        std::vector<std::string> keptIdents; // upper-cased, all 5 characters
        kept.reserve(a.Ils.size());
        for (const IlsRecord& ils : a.Ils) {
            const std::string ident = rt::UCase(ils.Ident.raw());
            bool repeated = false;
            for (size_t k = 0; k < kept.size() && !repeated; ++k)
                repeated = keptIdents[k] == ident && kept[k].RunwayEnd == ils.RunwayEnd;
            if (repeated) continue;
            kept.push_back(ils);
            keptIdents.push_back(ident);
        }
        a.Ils = std::move(kept);
        a.Rec.IlsCount = static_cast<int32_t>(a.Ils.size());
    }
}

void MergeDoubleAirports(RunState& run) {
    const int32_t doubled = run.DoubledCount();
    if (doubled == 0) return;
    const int32_t last = run.LastAirportIndex();
    std::unordered_map<std::string, std::vector<int32_t>> byIdent;
    for (int32_t a = 0; a <= last; ++a)
        byIdent[Key(run.BuilderAirports[static_cast<size_t>(a)].Rec.Ident.raw())].push_back(a);

    for (int32_t d = 1; d <= doubled; ++d) {
        const std::string& ident = run.DoubledIdents[static_cast<size_t>(d - 1)];
        BuilderAirport n;
        n.Rec.Id = last + d;
        n.Rec.Ident = ident;
        n.Rec.ElevationFt = -500;
        const std::string key = Key(ident);
        auto it = byIdent.find(key);
        if (it != byIdent.end()) {
            for (int32_t index : it->second) {
                BuilderAirport& a = run.BuilderAirports[static_cast<size_t>(index)];
                // An entry folded under an earlier equal ident is no longer this ident.
                if (Key(a.Rec.Ident.raw()) != key) continue;
                n.Rec.Name = a.Rec.Name;
                n.Rec.City = a.Rec.City;
                n.Rec.State = a.Rec.State;
                n.Rec.Country = a.Rec.Country;
                n.Rec.SourceFile = a.Rec.SourceFile;
                if (a.Rec.Lat != 0 || a.Rec.Lon != 0) {
                    n.Rec.Lat = a.Rec.Lat;
                    n.Rec.Lon = a.Rec.Lon;
                }
                if (a.Rec.ElevationFt > n.Rec.ElevationFt) n.Rec.ElevationFt = a.Rec.ElevationFt;
                if (a.Rec.AtisMHz != 0) n.Rec.AtisMHz = a.Rec.AtisMHz;
                for (const RunwayRecord& r : a.Runways)
                    n.AppendRunway(r);
                for (const IlsRecord& i : a.Ils)
                    n.AppendIls(i);
                for (const ParkingRecord& p : a.Parkings)
                    n.AppendParking(p);
                for (const FrequencyRecord& f : a.Frequencies)
                    n.AppendFrequency(f);
                char folded[sizeof a.Rec.Ident.bytes] = {'#'};
                std::memcpy(folded + 1, a.Rec.Ident.bytes, sizeof folded - 1);
                a.Rec.Ident = std::string_view(folded, sizeof folded); // "#" & the first four
            }
        }
        run.BuilderAirports.push_back(std::move(n));
    }
}

} // namespace dbm
