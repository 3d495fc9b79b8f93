// One input as a settings file of each program: the shared line syntax, the
// number and yes readings, the desktop guard, and both programs' own readers.

#include "common/settings_file.h"
#include "ramiqo_ini.h"
#include "scratch_folder.h"
#include "tesloka_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzing::WriteInput(data, size, QStringLiteral("instellingen.ini"));
    const std::vector<common::SettingsLine> lines = common::ReadSettingsFile(path);
    for (const common::SettingsLine& line : lines) {
        (void)common::SettingsNumber(line.value);
        (void)common::SettingsYes(line.value);
        (void)common::FormatSettingsLine(line);
    }
    (void)common::SettingsGuardMatches(lines, 1366);
    (void)common::ParseSettingsText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int width : {1366, 1920}) {
        (void)ramiqo::LoadRamiqoIni(path, width);
        (void)tesloka::ReadTeslokaSettings(path, width);
    }
    return 0;
}
