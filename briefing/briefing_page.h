// The printed briefing page: title, the departure and arrival frames, and under them the heading
// and sentence of each chosen runway end. Page units: 7500 across, 10620 down.
#pragma once

class frmSID;

namespace nvx {

// Page y of a latitude on a map whose centre latitude lies at page y yOffset (north up).
double BriefPageY(float lat, float centreLat, double yOffset, double scale);
// Page x of a longitude; longitude is compressed by the cosine of the centre latitude.
double BriefPageX(float lon, float centreLat, float centreLon, double xOffset, double scale);

// Composes the page on gui::Printer() and ends the document. Reads the window's saved runway
// items and writes its two sentences.
void PrintBriefingPage(frmSID& window);

} // namespace nvx
