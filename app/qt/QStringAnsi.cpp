/*
 * Both directions pass through UTF-16, the form QString holds, so the codepages functions do the
 * whole character mapping and Qt only supplies or takes the units.
 */
#include "app/qt/QStringAnsi.h"

#include "platform/CodePages.h"

QString AnsiToQString(TAnsiStringView ansi) {
    const std::u16string wide = codepages::AnsiToWide(ansi);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

TAnsiString QStringToAnsi(const QString& text) {
    return codepages::WideToAnsi(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}
