// Amounts read and shown after the toolkit has adopted the desktop's locale,
// as it does in the window: the C library then reads numbers the Dutch (or
// German) way, and nothing of the file's "." may depend on that.
#include "estimate_viewer/cuf/converters.h"
#include "estimate_viewer/documents/detail_document.h"
#include "estimate_viewer/documents/project_document.h"
#include "fixtures.h"

#include <QCoreApplication>

#include <clocale>

namespace ramiqo {
namespace {

struct LocaleCase {
    const char* name;
    const char* locale;       // the desktop's
    const char* valuta;       // VALUTA of the estimate, nullptr: none
    const char* labour;       // how "53949.57" is shown on the detail page
    const char* price;        // how the line price "6.37" is shown
    const char* documentRate; // the hourly rate 52.50 in the PDF's document
};

class AmountsUnderLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        const LocaleCase& c = GetParam();
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr)
            << c.locale << " is not generated here (scripts/install-deps.sh generates it)";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(AmountsUnderLocale, TheFilesAmountsWithTheirCents)
{
    const LocaleCase& c = GetParam();
    const QString project = c.valuta ? QStringLiteral("PROJECTNAAM=\"Proef\" VALUTA=\"%1\"").arg(QLatin1String(c.valuta))
                                     : QStringLiteral("PROJECTNAAM=\"Proef\"");
    testing::Estimate estimate(
        QStringLiteral("<BUNDELING CODE=\"10\" OMSCHRIJVING=\"Grondwerk\" TITEL_NIVO=\"1\">"
                       "<BEGROTINGSREGEL CODE=\"10.1\" OMSCHRIJVING=\"Ontgraven\" HOEVEELHEID=\"2\" EENHEID=\"m3\""
                       " MATERIAALPRIJS=\"6.37\" UUR_NORM=\"0.5\" UUR_TARIEF=\"52.50\"/></BUNDELING>"),
        project, QStringLiteral("LOONKOSTEN=\"53949.57\" UREN=\"1027.61\""),
        RegionalSettings::FromName(QString::fromLatin1(c.locale).section(QLatin1Char('.'), 0, 0)));

    ASSERT_EQ(ReadPointDecimal(u"53949.57"), 53949.57L);
    ASSERT_EQ(ReadPointDecimal(u"-0.125e2"), -12.5L);

    const std::vector<const TreeNode*> nodes = estimate.Session().LineTree().DepthFirst();
    const DetailSelection root = SelectionOf(*nodes.front());
    const QString projectPage = QString::fromUtf8(BuildDetailDocument(estimate.Session(), &root, false).bytes);
    EXPECT_TRUE(projectPage.contains(QString::fromUtf8(c.labour))) << projectPage.toStdString();

    const DetailSelection line = SelectionOf(*nodes.back());
    const QString linePage = QString::fromUtf8(BuildDetailDocument(estimate.Session(), &line, false).bytes);
    EXPECT_TRUE(linePage.contains(QString::fromUtf8(c.price))) << linePage.toStdString();

    const auto published = estimate.Publish(/*doPdf=*/true);
    EXPECT_TRUE(QString::fromUtf8(published.htmlBytes).contains(QString::fromUtf8(c.documentRate)));
}

// A C or POSIX desktop counts as Dutch; every desktop shows euros for an
// estimate in euros, grouped and pointed as the desktop likes.
INSTANTIATE_TEST_SUITE_P(
    Desktops, AmountsUnderLocale,
    ::testing::Values(
        LocaleCase{"nl_NL", "nl_NL.UTF-8", "EUR", "€ 53.949,57", "€ 6,37", ">52,50<"},
        LocaleCase{"nl_NL_no_currency", "nl_NL.UTF-8", nullptr, "€ 53.949,57", "€ 6,37", ">52,50<"},
        LocaleCase{"de_DE", "de_DE.UTF-8", "EUR", "53.949,57 €", "6,37 €", ">52,50<"},
        LocaleCase{"en_US", "en_US.UTF-8", "EUR", "€53,949.57", "€6.37", ">52.50<"},
        LocaleCase{"C_UTF8", "C.UTF-8", "EUR", "€ 53.949,57", "€ 6,37", ">52,50<"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValutaCase {
    const char* valuta;
    const char* symbol;
};

class CurrencyOfEstimate : public ::testing::TestWithParam<ValutaCase> {};

TEST_P(CurrencyOfEstimate, SignFollowsTheFile)
{
    EXPECT_EQ(CurrencySymbolOf(QString::fromUtf8(GetParam().valuta)), QString::fromUtf8(GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(Valuta, CurrencyOfEstimate,
                         ::testing::Values(ValutaCase{"EUR", "€"}, ValutaCase{"", "€"}, ValutaCase{" eur ", "€"},
                                           ValutaCase{"GBP", "GBP"}));

}  // namespace
}  // namespace ramiqo

int main(int argc, char** argv)
{
    // The application object first, as in the window: it adopts the desktop's
    // locale for the C library.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
