// Last indexes of the twelve online controller tables (-1 = empty). The online traffic code owns
// the tables themselves and fills them; the start-up reset empties them before anything is read.
#pragma once

#include <cstdint>

extern int32_t IvaoTwrLast;
extern int32_t IvaoGndLast;
extern int32_t IvaoAppLast;
extern int32_t IvaoCtrLast;
extern int32_t IvaoFssLast;
extern int32_t IvaoDelLast;
extern int32_t VatsimTwrLast;
extern int32_t VatsimGndLast;
extern int32_t VatsimAppLast;
extern int32_t VatsimCtrLast;
extern int32_t VatsimFssLast;
extern int32_t VatsimDelLast;
