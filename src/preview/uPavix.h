#pragma once
// Preview settings.

class TPavix
{
public:
    // Whether the hosted web browser is the preview (registry value
    // "UseIEPavix" under Options\Pavix, default false). Needs no settings
    // object, so start-up can ask before the main frame exists.
    static bool GetUseIE();
};
