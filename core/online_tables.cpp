/*
 * Holds the last filled index of each IVAO and VATSIM controller table; each starts at -1, meaning
 * empty.
 */
#include "core/online_tables.h"

int32_t IvaoTwrLast = -1;
int32_t IvaoGndLast = -1;
int32_t IvaoAppLast = -1;
int32_t IvaoCtrLast = -1;
int32_t IvaoFssLast = -1;
int32_t IvaoDelLast = -1;
int32_t VatsimTwrLast = -1;
int32_t VatsimGndLast = -1;
int32_t VatsimAppLast = -1;
int32_t VatsimCtrLast = -1;
int32_t VatsimFssLast = -1;
int32_t VatsimDelLast = -1;
