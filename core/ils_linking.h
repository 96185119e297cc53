// Ties each ILS of an airport to the runway that names it: the ILS takes the runway's length and
// its position moves from the localizer back along the localizer course by that length. Runs once,
// after the database load.
#pragma once

namespace nvx {

// Each ILS is moved once, by the first runway of its airport whose primary or secondary ILS
// ident matches (an airport merged by the database manager lists its runways twice).
void LinkIlsToRunways();

} // namespace nvx
