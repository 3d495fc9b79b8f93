#pragma once
// The offer of a newer version, the same in both programs but for the program's name.

#include "common/update_check.h"

#include <QString>

class QWidget;

namespace common {

// The offer text for "Ramiqo" or "Tesloka" (non-breaking spaces in "Wilt u doorgaan?").
QString UpdateOfferText(const QString& programName);

// Asks "Update programma" with "Doorgaan" and "Annuleren". On "Doorgaan" the downloads page
// is opened and true is returned: the caller then closes its window the normal way (settings
// saved). Anything else returns false and the program goes on.
bool OfferUpdate(QWidget* parent, const QString& programName);

// The whole start-up step: checks the program's control file on the vendor's site and, when
// it offers a newer version, asks. True when the caller must close its window.
bool CheckForUpdate(QWidget* parent, const QString& programName);

// The same with a check of the caller's choosing (tests point it at a local server).
bool CheckForUpdate(QWidget* parent, const QString& programName, const UpdateCheck& check);

}  // namespace common
