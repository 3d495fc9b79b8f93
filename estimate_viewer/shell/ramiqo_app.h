#pragma once
// Ramiqo's start: browser set-up, the single-instance check and the main window.

class QApplication;

namespace ramiqo {

int RunRamiqo(QApplication& app);

}  // namespace ramiqo
