/*
 * Raises the subscript error for out-of-range table access, as "index 5 outside 0 to 4".
 */
#include "platform/rt/table.h"

#include <string>

namespace rt {

void RaiseSubscript(long long index, long long lower, long long upper) {
    Raise(kErrSubscript, "index " + std::to_string(index) + " outside " + std::to_string(lower) + " to " +
                             std::to_string(upper));
}

} // namespace rt
