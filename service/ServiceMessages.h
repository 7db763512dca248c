#pragma once

// The messages the download-service client shows, in Windows-1252.

#include <string_view>

inline constexpr std::string_view PersonNameMessage =
    "Introduzca Nombre completo persona responsable";
inline constexpr std::string_view InvalidIdentifiersMessage = "Identificadores NO v\xE1lidos";
// Shown whenever a request to the service fails.
inline constexpr std::string_view ConnectionFailedMessage =
    " Est\xE1 fallando la conexi\xF3n a Internet \r Rep\xEDtela en otro momento. \r Pero si "
    "contin\xFA"
    "a el problema... habr\xE1 que buscar otra Red.";
