// METAR files: every line is decoded against a small station list, and the checks of a download
// for a report, for a whole file and for an HTML page.
#include <cstdint>
#include <string>

#include "online/metar.h"
#include "online/text_lines.h"
#include "tests/support/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool stations = [] {
        nvx::ParseWeatherStationLines({"EDDF,50.03,8.57", "EDDM,48.35,11.78", "KJFK,40.6,-73.8", "LSZH,47.46,8.55"});
        return true;
    }();
    (void)stations;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nvx::MetarReports.clear();
    nvx::MetarReportLast = -1;
    nvx::WeatherStationCursor = 0;
    for (const std::string& line : nvx::SplitTextLines(text)) nvx::DecodeMetarLine(line);
    if (nvx::MetarReports.size() != static_cast<size_t>(nvx::MetarReportLast + 1)) __builtin_trap();
    // A report found in a file is found with more lines after it.
    if (nvx::HoldsMetarReport(text) && !nvx::HoldsMetarReport(text + "\n<html>")) __builtin_trap();
    // A whole file holds a report and stays whole with a blank line after it.
    if (nvx::IsWholeMetarFile(text) && (!nvx::HoldsMetarReport(text) || !nvx::IsWholeMetarFile(text + "\n")))
        __builtin_trap();
    (void)nvx::WhatWasSent(text);
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    return {"EDDF 121250Z AUTO 27015G25KT 9999 FEW030 M02/M05 Q1013 NOSIG\r\n"
            "METAR KJFK 121251Z 27010KT 1 1/2SM BR OVC004 M01/M02 A2990 RMK AO2\n"
            "LSZH 121250Z NIL=\n",
            "EDDM 121250Z VRB02KT CAVOK 20/10 Q1020\nEDDM 121250Z 24012G18MPS 4000NDV SCT020 Q0999"};
}
