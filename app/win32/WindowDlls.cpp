/*
 * Each table is a function's static, so a constructor that throws runs again at the next call.
 */
#include "app/win32/WindowDlls.h"

const TComctl32& Comctl32() {
    static const TComctl32 table;
    return table;
}

const TMsimg32& Msimg32() {
    static const TMsimg32 table;
    return table;
}

const TUxtheme& Uxtheme() {
    static const TUxtheme table;
    return table;
}
