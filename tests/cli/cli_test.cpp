#include "cuf/cuf_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::Cuf;
using testing::ScratchFiles;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(RAMIQO_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

const std::string kEstimate = Cuf(
    "<BEGROTINGSREGEL OMSCHRIJVING=\"Bouwplaats\"/>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\">"
    "  <BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Stroken\" DOORREKEN_HOEVEELHEID=\"1\">"
    "    <BEGROTINGSREGEL OMSCHRIJVING=\"Beton&#10;C20/25\"/>"
    "  </BUNDELING>"
    "  <BEGROTINGSREGEL CODE=\"x\"/>"
    "</BUNDELING>");

TEST(Cli, TreeListsTheLineTree) {
    ScratchFiles files;
    const CliRun r = Cli({"tree", files.Write(kEstimate)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Begroting - Projectgegevens en totalen\n"
              "  001   Bouwplaats\n"
              "  21 Funderingen\n"
              "    21.1 Stroken\n"
              "      001   Beton\\nC20/25\n"
              "    002   x\n");
}

TEST(Cli, TreeWithChaptersListsTheChapterTree) {
    ScratchFiles files;
    const QString path = files.Write(kEstimate);
    EXPECT_EQ(Cli({"tree", path, "--chapters", "1"}).out, "Zoekboom\n  21 Funderingen\n");
    EXPECT_EQ(Cli({"tree", "--chapters", "2", path, "--locale", "en_US"}).out,
              "Zoekboom\n  21 Funderingen\n    21.1 Stroken\n");
}

TEST(Cli, LevelsListsLevelListRowsAndElementFlag) {
    ScratchFiles files;
    const CliRun r = Cli({"levels", files.Write(kEstimate), "--locale", "nl_NL"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "level 1: Eén hoofdstuk \n"
              "level 2: Twee hoofdstukken\n"
              "level 3: Niet aanwezig\n"
              "level 4: Niet aanwezig\n"
              "level 5: Niet aanwezig\n"
              "bouwdeel: 2\n"
              "rows: 8\n"
              "3: Regel0\n"
              "4: Titel1\n"
              "5: Titel2\n"
              "6: Regel3\n"
              "7: Regel2\n"
              "element: ja\n");
}

struct RefusalCase {
    const char* name;
    std::string bytes;  // empty name below: no file at all
};

class CliRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusal, PrintsTheMessageAndExitsWithTwo) {
    ScratchFiles files;
    const QString path = GetParam().bytes.empty() ? files.Path("ontbreekt.xml") : files.Write(GetParam().bytes);
    for (const char* command : {"tree", "levels"}) {
        const CliRun r = Cli({command, path});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_EQ(r.err, "Xml-bestand is geen correct Cuf bestand\n") << command;
        EXPECT_EQ(r.out, "") << command;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CliRefusal,
                         ::testing::Values(RefusalCase{"missing", ""}, RefusalCase{"other_root", "<BEGROTING/>"},
                                           RefusalCase{"broken", "<CUF><BEGROTING></CUF>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, WrongCallsExitWithOne) {
    EXPECT_EQ(Cli({}).status, 1);
    EXPECT_EQ(Cli({"onbekend"}).status, 1);
    EXPECT_EQ(Cli({"tree"}).status, 1);
    EXPECT_EQ(Cli({"tree", "a.xml", "--chapters", "veel"}).status, 1);
    EXPECT_EQ(Cli({"tree", "a.xml", "--locale"}).status, 1);
}

TEST(Cli, DemoEstimateOpens) {
    const CliRun r = Cli({"levels", DEMO_ESTIMATE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 3: Drie hoofdstukken"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ramiqo
