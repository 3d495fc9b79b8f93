// The update offer at start-up.

#include "main_window.h"

namespace ramiqo {

bool TMainForm::OfferUpdate()
{
    return false;
}

}  // namespace ramiqo
