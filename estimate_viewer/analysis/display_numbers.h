#pragma once
// Number texts of the file as a reader sees them, by the regional settings.

#include "estimate_viewer/cuf/regional_settings.h"

#include <QString>

namespace ramiqo {

// Grouped, with as many decimals as the value needs (at most five):
// "1250.50000" gives "1.250,5". A text that is no number stays as written.
QString NumberForDisplay(const QString& text, const RegionalSettings& rs);
// A money amount rounded to cents ("€ 6,37"); a text that is no number stays as written.
QString MoneyForDisplay(const QString& text, const RegionalSettings& rs);

}  // namespace ramiqo
