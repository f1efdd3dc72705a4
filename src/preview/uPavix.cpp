/*
 * Reads the rnUseIEPavix flag from the product's options key, false when unavailable.
 */
#include "uPavix.h"

#include "uVantorReg.h"

bool TPavix::GetUseIE()
{
    if (!VantorReg || !OpenProductKey(VantorReg, rnOptionsPavix, false))
        return false;
    return ReadRegBool(rnUseIEPavix, false);
}
