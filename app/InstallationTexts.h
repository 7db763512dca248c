#pragma once

// The messages of the package check, of a full disk, of another run and of the
// invoice, Windows-1252 bytes
// ("\r" breaks a line). Bytes above 127 are escapes so the source stays ASCII.

#include "platform/AnsiString.h"

namespace texts {

inline constexpr TAnsiStringView PackageProblem =
    " \xA1 Problemas con el archivo bajado de Internet ! \r Habr\xE1"
    " que repetir la bajada... "_ansi;

inline constexpr TAnsiStringView InvoiceFailed =
    "\xA1 Problemas al crear la factura !\r Rogamos soliciten una nueva."_ansi;

inline constexpr TAnsiStringView InvoiceSaved =
    " Pulsa OK para guardar la factura. \r En Mis Documentos, carpeta ProgramaSendara23_24\r "
    "Recordamos... S\xF3"
    "lo una factura por curso."_ansi;

// The disk filled up while the package was installed: the run stops here.
inline constexpr TAnsiStringView DiskFull =
    " \xA1 El disco est\xE1 lleno ! \r La instalaci\xF3n no se ha completado. \r Libera espacio "
    "en el disco y repite la bajada... "_ansi;

// Another copy of the program (or a deployment run) holds the installation
// folder: this one stops before it touches anything.
inline constexpr TAnsiStringView AnotherRunning =
    " \xA1 Ya hay otra copia del programa en marcha ! \r Est\xE1 bajando o instalando el "
    "Sendara. \r Espera a que termine... "_ansi;

} // namespace texts
