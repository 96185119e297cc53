// Writer of logbook files (Logbook.nvx) for tests and fuzz seeds, independent of the product's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct LogbookPointFixture {
    char kind = 'V';
    std::string ident = "FFM";
    int32_t minute = 600;
};

struct LogbookFixture {
    std::string departure = "EDDF", destination = "EDDM";
    double date = 46000;
    int32_t takeoff = 600, landing = 660, distance = 170;
    std::string flightNumber = "DLH123", tail = "D-AIBA", airline = "Lufthansa", aircraft = "Airbus A320";
    int32_t fuelTakeoff = 1000, fuelLanding = 800, maxAltitude = 24000;
    std::vector<LogbookPointFixture> points;
};

std::string LogbookFileBytes(const std::vector<LogbookFixture>& entries);

} // namespace testsupport
