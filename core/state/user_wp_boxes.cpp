/*
 * Holds frmUser's eight coordinate boxes in one function-local instance made on the first call.
 */
#include "core/state/user_wp_boxes.h"

namespace nvx {

UserWpCoordinateBoxes& frmUserBoxes() {
    static UserWpCoordinateBoxes boxes;
    return boxes;
}

} // namespace nvx
