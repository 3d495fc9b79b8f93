// Control files another program writes to steer the viewer.

#include "main_window.h"
#include "navigation.h"

namespace ramiqo {

void MainWindow::CheckControlFiles()
{
    // A stop or a search text waits until the work under way has ended.
    if (navigation_ && !busy_) navigation_->CheckControlFiles();
}

}  // namespace ramiqo
