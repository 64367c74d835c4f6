#pragma once
// The user's regional preferences as the desktop states them.
#include <QString>

class GlobalizationPreferences
{
public:
    // The two-letter code (upper case) of the user's home region: the territory of the
    // locale that governs addresses (LC_ALL, then LC_ADDRESS, then LANG), else of the
    // system locale. Empty when no territory is known (the "C" locale).
    static QString HomeGeographicRegion();
};
