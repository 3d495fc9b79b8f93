#pragma once
// The toolkit's own texts (standard buttons, file dialogs) in the user's
// language, from the translations installed with the toolkit.

#include <QLocale>

namespace common {

// Loads and installs the toolkit's translations for `locale` into the
// application. False when none are found (the texts then stay English).
bool InstallToolkitTranslations(const QLocale& locale = QLocale::system());

}  // namespace common
