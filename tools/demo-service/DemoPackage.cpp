/*
 * Makes up the demo edition's files in memory and packs them into a ZIP archive. DemoPackageItems
 * pairs each installed path with the entry to be archived, and BuildDemoPackage passes just the
 * entries to WriteZip. Fixed seeds and texts keep the items identical from run to run.
 */
#include "tools/demo-service/DemoPackage.h"

#include <random>

namespace demo {
namespace {

// Bytes that do not compress, like an executable's code or packed media.
std::string NoiseBytes(std::size_t size, std::uint32_t seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so these bytes are the same on
    // every platform.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// Overwrites the first two bytes, so the length stays at size for sizes of at least 2. As the seed
// is shared, a smaller program has the same bytes as the beginning of a larger one.
std::string FakeWindowsProgram(std::size_t size) {
    std::string program = NoiseBytes(size, 23);
    program.replace(0, 2, "MZ"); // the DOS header's signature
    return program;
}

// Text that compresses well, like the program's exercise data.
std::string ExerciseLines(int count) {
    static constexpr const char* Subjects[] = {"Lengua", "Matemáticas", "Ciencias", "Inglés",
                                               "Música"};
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "Ejercicio " + std::to_string(i) + ";" + Subjects[i % 5] + ";nivel " +
                std::to_string(i % 6 + 1) + ";Completa la frase con la palabra que falta.\r\n";
    }
    return text;
}

constexpr const char* ReadMe = "Programa Sendara, edición 23_24\r\n"
                               "\r\n"
                               "Para empezar, abre el acceso directo SendaraWindows23_24 del "
                               "Escritorio.\r\n"
                               "La factura está en Mis Documentos, carpeta "
                               "ProgramaSendara23_24.\r\n";

constexpr const char* Manual = "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
                               "<title>Manual del profesor</title></head>\n<body><h1>Manual del "
                               "profesor</h1><p>Cada alumno entra con su nombre y su clave.</p>"
                               "</body></html>\n";

// The path is needed twice, as installed path and as entry name, so it is copied while the data is
// moved.
TDemoItem File(std::string path, std::string data, bool deflate = true) {
    return TDemoItem{path, TZipEntry{path, std::move(data), deflate, false}};
}

TDemoItem Folder(std::string path) {
    return TDemoItem{path, TZipEntry{path, {}, false, false}};
}

} // namespace

std::vector<TDemoItem> DemoPackageItems() {
    std::vector<TDemoItem> items{
        File("SendaraWindows23_24.exe", FakeWindowsProgram(1'500'000)),
        File("SendaraCore.dll", FakeWindowsProgram(300'000)),
        Folder("sendara23_24/"),
        File("sendara23_24/LEEME.txt", ReadMe),
        File("sendara23_24/Manual del profesor.html", Manual),
        File("sendara23_24/datos/ejercicios.csv", ExerciseLines(40'000)),
        File("sendara23_24/datos/imagenes.pak", NoiseBytes(1'000'000, 24), false),
        File("sendara23_24/lib/sendara_media.dll", FakeWindowsProgram(200'000)),
        File("sendara23_24/lib/sendara_voz.dll", FakeWindowsProgram(100'000)),
    };
    // A name as an old Windows archiver stores it: code page 850, no UTF-8 flag.
    TDemoItem guide = File("sendara23_24/Guía rápida.txt", ReadMe);
    // Only the stored name changes; InstalledPath keeps the UTF-8 form that should appear on disk.
    // In code page 850, A1 is "í" and A0 is "á". The literal is split because the "a" that follows
    // would otherwise be read as another hex digit of the escape.
    guide.Entry.StoredName = "sendara23_24/Gu\xa1"
                             "a r\xa0pida.txt";
    items.push_back(std::move(guide));
    return items;
}

std::string BuildDemoPackage(const std::vector<TDemoItem>& items) {
    std::vector<TZipEntry> entries;
    // Archive order is the order of items; the installed paths themselves are not written.
    for (const TDemoItem& item : items) {
        entries.push_back(item.Entry);
    }
    return WriteZip(entries);
}

} // namespace demo
