// Control files another program writes to steer the viewer.

#include "main_window.h"
#include "navigation.h"

namespace ramiqo {

void TMainForm::checkMorvel()
{
    // A stop or a search text waits until the work under way has ended.
    if (Navigation && !busy_) Navigation->CheckMorvel();
}

}  // namespace ramiqo
