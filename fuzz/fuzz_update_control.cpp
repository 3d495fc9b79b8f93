// One input as the update control file, decided against a small installation
// in the scratch folder. A control file may name any local file; the rules
// must neither hang nor grow on what it names.

#include "common/update_check.h"
#include "common/version.h"
#include "scratch_folder.h"

#include <QDir>

namespace {

common::FolderMarkers Installation() {
    const QString app = fuzzing::ScratchFolder().filePath(QStringLiteral("app"));
    QDir().mkpath(app);
    QFile program(app + QStringLiteral("/Ramiqo"));
    if (program.open(QIODevice::WriteOnly))
        program.write("\x7f" "ELF" + common::MakeVersionRecord({1, 2, 0, 0}) + "rest");
    common::FolderMarkers markers;
    markers.app = app;
    markers.tmp = markers.doc = markers.lad = markers.pf = fuzzing::ScratchFolder().path();
    return markers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const common::FolderMarkers markers = Installation();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A file decided by the clock is no finding; a second is far beyond any control file here.
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        (void)common::DecideUpdate(text, markers, QDeadlineTimer(1000));
        (void)common::ReplaceFolderMarkers(text, markers);
    }
    return 0;
}
