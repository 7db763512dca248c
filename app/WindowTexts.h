#pragma once

// The window's own texts, Windows-1252 bytes ("\r" breaks a label's line).
// Bytes above 127 are written as escapes so the source stays plain ASCII.

#include <string_view>

namespace texts {

inline constexpr std::string_view Form1Caption = "Form1";
inline constexpr std::string_view WindowCaption = "Actualizar el Programa Sendara";

inline constexpr std::string_view Welcome = "   Programa para Instalar el Sendara\r\r"
                                            "Desde este programa puedes descargar f\xE1"
                                            "cilmente el programa.\r"
                                            "   Como en a\xF1"
                                            "os anteriores... \r"
                                            "   - El precio sigue siendo el mismo      \r"
                                            "   - Y s\xF3"
                                            "lo una factura por curso escolar (29\x80).";

inline constexpr std::string_view Downloading = "....Descargando....";

inline constexpr std::string_view Finished =
    "\r"
    "           FIN de la Instalaci\xF3"
    "n              \r"
    "               \xA1\xA1 IMPORTANTE !!                \r"
    "- Encontrar\xE1"
    "s la factura y los archivos bajados\r"
    "  en Mis Documentos, ProgramaSendara23_24\r"
    "- Y este acceso directo en el \"Escritorio\":    ";

// Stored captions of the controls.
inline constexpr std::string_view LabelNotaStored = "Para bajar archivos,  pincha en ....";
inline constexpr std::string_view SizeUnknown = "...";
inline constexpr std::string_view IconCaption = "SendaWin";
inline constexpr std::string_view Continue = "Continuar";
inline constexpr std::string_view Close = "Cerrar";
inline constexpr std::string_view SignInNote =
    "Para descargar el Sendara de este curso rellena... ";
inline constexpr std::string_view IdentifierLabel = "Identificador";
inline constexpr std::string_view PasswordLabel = "Contrase\xF1"
                                                  "a";
inline constexpr std::string_view PersonNote =
    "Nombre - Apellido de la persona responsable que baja el programa...";
inline constexpr std::string_view Download = "Bajar Ficheros";

// What a screen reader calls the progress bar, which shows no text of its own.
inline constexpr std::string_view ProgressName = "Progreso";

} // namespace texts
