// The detail document of the line tree's selection.

#include "main_window.h"

namespace ramiqo {

void TMainForm::ShowDocument()
{
}

}  // namespace ramiqo
