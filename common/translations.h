#pragma once
// The toolkit's own texts (standard buttons, file dialogs) in the user's
// language, from the translations installed with the toolkit.

#include <QLocale>

class QTranslator;

namespace common {

// Loads and installs the toolkit's translations for `locale` into the
// application, which owns them. Null when none are found (the texts then
// stay English).
QTranslator* InstallToolkitTranslations(const QLocale& locale = QLocale::system());

}  // namespace common
