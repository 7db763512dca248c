#pragma once

// The messages the download-service client shows.

#include "platform/AnsiString.h"

inline constexpr TAnsiStringView PersonNameMessage =
    "Introduzca Nombre completo persona responsable"_ansi;
inline constexpr TAnsiStringView InvalidIdentifiersMessage = "Identificadores NO v\xE1lidos"_ansi;
// Shown whenever a request to the service fails.
inline constexpr TAnsiStringView ConnectionFailedMessage =
    " Est\xE1 fallando la conexi\xF3n a Internet \r Rep\xEDtela en otro momento. \r Pero si "
    "contin\xFA"
    "a el problema... habr\xE1 que buscar otra Red."_ansi;
