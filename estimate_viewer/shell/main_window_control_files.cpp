// Control files another program writes to steer the viewer.

#include "main_window.h"
#include "navigation.h"

namespace ramiqo {

void TMainForm::checkMorvel()
{
    if (Navigation) Navigation->CheckMorvel();
}

}  // namespace ramiqo
