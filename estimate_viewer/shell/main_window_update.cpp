// The update offer at start-up.

#include "main_window.h"

#include "common/update_offer.h"

namespace ramiqo {

bool TMainForm::OfferUpdate()
{
    common::UpdateCheck check;
    check.address = UpdateUrl;
    return common::CheckForUpdate(this, QStringLiteral("Ramiqo"), check);
}

}  // namespace ramiqo
