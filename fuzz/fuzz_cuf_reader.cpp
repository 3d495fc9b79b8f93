// One input, read as a CUF file and put through every output ramiqo-cli
// offers: refusal reason, both trees, level list, detail pages, search, line
// basket, building-part copy, project document for each caller, project copy
// and workbook. Only the PDF is left out: it starts a browser.

#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/cuf/cuf_document.h"
#include "scratch_folder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int RunCli(const QStringList& args) {
    std::vector<QByteArray> bytes{QByteArrayLiteral("ramiqo-cli")};
    for (const QString& arg : args) bytes.push_back(arg.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    return ramiqo::cli::Main(static_cast<int>(bytes.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The outputs themselves are not looked at; the sanitizers watch the work.
    FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t replaced = 0;
    (void)ramiqo::DecodeToUtf8(bytes, &replaced);
    (void)ramiqo::FindForbiddenCharacter(bytes);
    (void)ramiqo::RefusalMessage(ramiqo::CufDocument::ReadBytes(bytes));

    const QString file = fuzzing::WriteInput(data, size, QStringLiteral("begroting.xml"));
    const QString out = fuzzing::ScratchFolder().path();
    if (RunCli({"levels", file}) != 0) return 0;  // refused: every other command refuses it too
    RunCli({"tree", file});
    RunCli({"tree", file, "--chapters", "5", "--locale", "en_US"});
    for (const char* node : {"0", "1", "2", "3", "4", "5"}) {
        RunCli({"detail", file, node});
        RunCli({"detail", file, node, "--all"});
        RunCli({"bouwdeel", file, node, "--header"});
    }
    RunCli({"search", file, "e"});
    RunCli({"search", file, "beton", "a"});
    RunCli({"basket", file, "1", "2", "3", "4", "--header"});
    RunCli({"copy-project", file});
    for (const char* caller : {"pdf", "excel", "copy"})
        RunCli({"project", file, "--html", out + "/p.html", "--csv", out + "/p.csv", "--header", out + "/h.html",
                "--footer", out + "/f.html", "--for", caller, "--comments"});
    RunCli({"xlsx", file, out + "/p.xlsx"});
    return 0;
}
