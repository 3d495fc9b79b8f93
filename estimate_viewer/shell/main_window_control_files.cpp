// Control files another program writes to steer the viewer.

#include "main_window.h"

namespace ramiqo {

void TMainForm::checkMorvel()
{
    // Nothing is polled yet.
}

}  // namespace ramiqo
