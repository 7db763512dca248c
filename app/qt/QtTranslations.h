#pragma once

// Qt's own texts (the boxes' buttons, an edit's context menu) in the system's
// language, from the translations that Qt installs (Debian's
// qt6-translations-l10n), beside the program's own Spanish texts.

#include <QLocale>
#include <QTranslator>
#include <memory>

// Installs Qt's translations for the locale's language in the application;
// they stay for as long as the returned translator lives. Where none are
// installed for it, Qt keeps its English texts.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale = QLocale::system());
