// The update offer at start-up.

#include "main_window.h"

#include "common/update_offer.h"

namespace ramiqo {

bool MainWindow::OfferUpdate()
{
    common::UpdateCheck check;
    check.address = addresses_.updateUrl;
    return common::CheckForUpdate(this, QStringLiteral("Ramiqo"), check);
}

}  // namespace ramiqo
