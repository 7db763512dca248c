#pragma once

// The window's own texts, Windows-1252 bytes ("\r" breaks a label's line).
// Bytes above 127 are written as escapes so the source stays plain ASCII.

#include "platform/AnsiString.h"

namespace texts {

inline constexpr TAnsiStringView Form1Caption = "Form1"_ansi;
inline constexpr TAnsiStringView WindowCaption = "Actualizar el Programa Sendara"_ansi;

inline constexpr TAnsiStringView Welcome = "   Programa para Instalar el Sendara\r\r"
                                           "Desde este programa puedes descargar f\xE1"
                                           "cilmente el programa.\r"
                                           "   Como en a\xF1"
                                           "os anteriores... \r"
                                           "   - El precio sigue siendo el mismo      \r"
                                           "   - Y s\xF3"
                                           "lo una factura por curso escolar (29\x80)."_ansi;

inline constexpr TAnsiStringView Downloading = "....Descargando...."_ansi;

inline constexpr TAnsiStringView Finished =
    "\r"
    "           FIN de la Instalaci\xF3"
    "n              \r"
    "               \xA1\xA1 IMPORTANTE !!                \r"
    "- Encontrar\xE1"
    "s la factura y los archivos bajados\r"
    "  en Mis Documentos, ProgramaSendara23_24\r"
    "- Y este acceso directo en el \"Escritorio\":    "_ansi;

// Stored captions of the controls.
inline constexpr TAnsiStringView LabelNotaStored = "Para bajar archivos,  pincha en ...."_ansi;
inline constexpr TAnsiStringView SizeUnknown = "..."_ansi;
inline constexpr TAnsiStringView IconCaption = "SendaWin"_ansi;
inline constexpr TAnsiStringView Continue = "Continuar"_ansi;
inline constexpr TAnsiStringView Close = "Cerrar"_ansi;
inline constexpr TAnsiStringView SignInNote =
    "Para descargar el Sendara de este curso rellena... "_ansi;
inline constexpr TAnsiStringView IdentifierLabel = "Identificador"_ansi;
inline constexpr TAnsiStringView PasswordLabel = "Contrase\xF1"
                                                 "a"_ansi;
inline constexpr TAnsiStringView PersonNote =
    "Nombre - Apellido de la persona responsable que baja el programa..."_ansi;
inline constexpr TAnsiStringView Download = "Bajar Ficheros"_ansi;

// What a screen reader calls the progress bar, which shows no text of its own.
inline constexpr TAnsiStringView ProgressName = "Progreso"_ansi;

} // namespace texts
