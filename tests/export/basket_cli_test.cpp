// ramiqo-cli basket, bouwdeel and search on a small estimate of our own.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Line tree, depth first:
//   0 Begroting - Projectgegevens en totalen
//   1 21 Funderingen
//   2   21.1 Beton            (building part: level 2 is the deepest)
//   3     001   -stort beton
//   4     002   Bekisting
//   5   21.2 Leeg             (building part without lines)
//   6 001   Losse beton post
const char* const kEstimate = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS PROJECTNAAM="Mand"/><BEGROTING>
<BUNDELING CODE="21" OMSCHRIJVING="Funderingen" LOONKOSTEN="1000" MATERIAALKOSTEN="500.5">
 <BUNDELING CODE="21.1" OMSCHRIJVING="Beton" EENHEID="m3" TERUGDEEL_HOEVEELHEID="2" UREN="3.5" LOONKOSTEN="1000" MATERIAALKOSTEN="500.5">
  <BEGROTINGSREGEL CODE="A1" OMSCHRIJVING="-stort beton" HOEVEELHEID="12.5" HOEVEELHEID_EENHEID="m3" UUR_NORM="0.00" UUR_TARIEF="45" MATERIAALPRIJS="40.04"/>
  <BEGROTINGSREGEL CODE="A2" OMSCHRIJVING="Bekisting" HOEVEELHEID="3" HOEVEELHEID_EENHEID="m2" STELPOST="100"/>
 </BUNDELING>
 <BUNDELING CODE="21.2" OMSCHRIJVING="Leeg"/>
</BUNDELING>
<BEGROTINGSREGEL CODE="X" OMSCHRIJVING="Losse beton post" HOEVEELHEID="1"/>
</BEGROTING></CUF>
)";

// An estimate whose bundling carries a DOORREKEN_HOEVEELHEID attribute, here empty. The cases
// below expect basket and bouwdeel to fail on it with status 3 and kElementWarning on stderr,
// while search still works.
const char* const kElementEstimate = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS/><BEGROTING>
<BUNDELING CODE="1" OMSCHRIJVING="Element" DOORREKEN_HOEVEELHEID=""><BEGROTINGSREGEL OMSCHRIJVING="x"/></BUNDELING>
</BEGROTING></CUF>
)";

// The 11 column names written ahead of basket rows when --header is given, ending in CR LF like
// every data row.
const char* const kLineHeader =
    "Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tMateriaalnorm\tMaterieelnorm"
    "\tOnderaannemingsnorm\tStelpostnorm\tOverigenorm\r\n";
// The 19 column names written ahead of a bouwdeel when --header is given. A bouwdeel's title row
// fills all 19 columns.
const char* const kBundlingHeader =
    "Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tUrentotaal\tLoontotaal\tMateriaalnorm"
    "\tMateriaaltotaal\tMaterieelnorm\tMaterieeltotaal\tOnderaannemingsnorm\tOnderaannemingstotaal"
    "\tStelpostnorm\tStelposttotaal\tOverigenorm\tOverigetotaal\tTotaal\r\n";
// The exact bytes expected on stderr. The message uses CR LF inside but ends in a single LF.
const char* const kElementWarning =
    "Het gekozen CUF bevat een elementen begroting.\r\n\r\nHet doorrekenen van de hoeveelheden is niet "
    "voorzien.\r\nDe functie wordt afgebroken.\r\n\r\nDe export naar Excel toont wel de correcte "
    "hoeveelheden.\n";

struct CliCase {
    const char* name;
    const char* estimate;
    // These are the subcommand and its operands. The test inserts the file path directly after the
    // subcommand, not before it.
    QStringList args;  // FILE is put in front
    // The process exit code the run must end with.
    int status;
    // The exact bytes stdout must hold. An empty array means nothing may be printed.
    QByteArray out;
    QByteArray err;  // checked only when not empty
};

class BasketCli : public testing::TestWithParam<CliCase> {};

TEST_P(BasketCli, OutputAndStatus)
{
    const CliCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("begroting.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.estimate);
    file.close();

    QProcess cli;
    QStringList args = c.args;
    // Position 1 places the path after the subcommand, so "basket 3" becomes "basket <path> 3".
    args.insert(1, path);
    // Every run is pinned to the Dutch locale, which is why the expected figures use comma
    // decimals such as "12,5" and "40,04".
    args << QStringLiteral("--locale") << QStringLiteral("nl_NL");
    cli.start(QStringLiteral(RAMIQO_CLI), args);
    // A run still going after 30 seconds fails the test instead of hanging the suite.
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QByteArray err = cli.readAllStandardError();
    // stderr is printed with a status mismatch so the reason shows in the failure.
    EXPECT_EQ(cli.exitCode(), c.status) << err.toStdString();
    EXPECT_EQ(cli.readAllStandardOutput(), c.out);
    if (!c.err.isEmpty()) {
        EXPECT_EQ(err, c.err);
    }
}

// Statuses seen here: 0 success, 1 bad node (7 is past the last index 6, node 1 is a higher
// bundling, node 3 is a line), 2 for a file whose root is not CUF, 3 for an element estimate. A
// leading dash becomes "*" and "0.00" a single space. The bouwdeel total 1500,50 is LOONKOSTEN
// 1000 plus MATERIAALKOSTEN 500.5. Search ignores case, needs every word to match, prints the tree
// captions unchanged and always ends with "Geen resultaat".
INSTANTIATE_TEST_SUITE_P(
    Commands, BasketCli,
    testing::Values(
        CliCase{"BasketWithHeader", kEstimate, {"basket", "3", "4", "6", "--header"}, 0,
                QByteArray(kLineHeader)
                    + "A1\t*stort beton\t12,5\tm3\t \t45\t40,04\t \t \t \t \r\n"
                      "A2\tBekisting\t3\tm2\t \t \t \t \t \t100\t \r\n"
                      "X\tLosse beton post\t1\t\t \t \t \t \t \t \t \r\n",
                {}},
        CliCase{"BasketInTheOrderGiven", kEstimate, {"basket", "6", "3"}, 0,
                "X\tLosse beton post\t1\t\t \t \t \t \t \t \t \r\n"
                "A1\t*stort beton\t12,5\tm3\t \t45\t40,04\t \t \t \t \r\n",
                {}},
        // The project node carries no record: nothing is collected, nothing copied.
        CliCase{"BasketOfTheProjectNodeIsEmpty", kEstimate, {"basket", "0", "--header"}, 0, "", {}},
        CliCase{"BasketNodeOutOfRange", kEstimate, {"basket", "7"}, 1, "", {}},
        CliCase{"BouwdeelWithHeader", kEstimate, {"bouwdeel", "2", "--header"}, 0,
                QByteArray(kBundlingHeader)
                    + "21.1\tBeton\t2\tm3\t\t\t3,5\t1000\t\t500,5\t\t \t\t \t\t\t\t \t1500,50\r\n"
                      "A1\t*stort beton\t12,5\tm3\t \t45\t\t\t40,04\t\t \t\t \t\t \t\t \r\n"
                      "A2\tBekisting\t3\tm2\t \t \t\t\t \t\t \t\t \t\t100\t\t \r\n",
                {}},
        CliCase{"BouwdeelWithoutLines", kEstimate, {"bouwdeel", "5"}, 0,
                "21.2\tLeeg\t \t\t\t\t \t \t\t \t\t \t\t \t\t\t\t \t \r\n", {}},
        CliCase{"BouwdeelOfAHigherBundlingIsRefused", kEstimate, {"bouwdeel", "1"}, 1, "", {}},
        CliCase{"BouwdeelOfALineIsRefused", kEstimate, {"bouwdeel", "3"}, 1, "", {}},
        CliCase{"SearchWalksThenNoResult", kEstimate, {"search", "BETON"}, 0,
                "21.1 Beton\n001   -stort beton\n001   Losse beton post\nGeen resultaat\n", {}},
        CliCase{"SearchTwoWordsAsArguments", kEstimate, {"search", "beton", "stort"}, 0,
                "001   -stort beton\nGeen resultaat\n", {}},
        CliCase{"SearchWithoutMatch", kEstimate, {"search", "dakpan"}, 0, "Geen resultaat\n", {}},
        CliCase{"ElementEstimateRefusesBasket", kElementEstimate, {"basket", "2"}, 3, "", kElementWarning},
        CliCase{"ElementEstimateRefusesBouwdeel", kElementEstimate, {"bouwdeel", "1"}, 3, "", kElementWarning},
        CliCase{"ElementEstimateStillSearches", kElementEstimate, {"search", "element"}, 0,
                "1 Element\nGeen resultaat\n", {}},
        CliCase{"RefusedFile", "<GEEN/>", {"basket", "1"}, 2, "",
                "Xml-bestand is geen correct Cuf bestand\nHet hoofdelement heet GEEN in plaats van CUF.\n"}),
    [](const testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

}  // namespace
