/*
 * Builds the Dutch update offer for a program name, asks the user through AskDoorgaan and, on
 * agreement, opens the vendor's downloads page. CheckForUpdate chains the network check before the
 * question, so nothing is shown unless a newer version is found.
 */
#include "common/update_offer.h"

#include "common/my_dialog.h"

#include <QUrl>

namespace common {

QString UpdateOfferText(const QString& programName) {
    const QChar nbsp(0x00A0);
    return QStringLiteral("Er is een nieuwe versie beschikbaar van de ") + programName +
           QStringLiteral(". Deze kan worden gedownload vanaf Plenthor en ge\u00efnstalleerd.\r\n"
                          "De releasenotes zijn terug te vinden via de Info-knop rechts bovenin het "
                          "programmavenster.\r\nHet programma wordt afgesloten.\r\nWilt") +
           nbsp + u'u' + nbsp + QStringLiteral("doorgaan?");
}

bool OfferUpdate(QWidget* parent, const QString& programName) {
    if (!AskDoorgaan(parent, QStringLiteral("Update programma"), UpdateOfferText(programName)))
        return false;
    OpenWithDefaultProgram(QUrl(DownloadsPageAddress()));
    return true;
}

bool CheckForUpdate(QWidget* parent, const QString& programName) {
    UpdateCheck check;
    check.address = UpdateControlAddress(programName);
    return CheckForUpdate(parent, programName, check);
}

bool CheckForUpdate(QWidget* parent, const QString& programName, const UpdateCheck& check) {
    // The && means the dialog appears only after the check answers true, and the current folder is
    // left unchanged by passing false.
    return NewVersionAvailable(check, false) && OfferUpdate(parent, programName);
}

}  // namespace common
