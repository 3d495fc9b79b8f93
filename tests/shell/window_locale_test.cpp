// The window under the desktop's locale: the application object has set the
// C library to it, and every amount must still be the file's, cents and all.
#include "window_fixture.h"

#include "common/dialogs.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeView>

namespace ramiqo {
namespace {

// "53949.57" the way a Dutch desktop shows money: "€ 53.949,57".
QString DutchMoney(const QString& pointDecimal)
{
    // The sign is split off first so that only digits get grouped: "-1234.5" gives whole "1234"
    // and cents "5", and ends as "€ -1.234,50".
    const bool negative = pointDecimal.startsWith(QLatin1Char('-'));
    const QString plain = negative ? pointDecimal.mid(1) : pointDecimal;
    QString whole = plain.section(QLatin1Char('.'), 0, 0);
    // The second section plus "00", cut to two characters, pads the cents: "57" stays "57", "5"
    // becomes "50", and an amount without a point gives "00".
    const QString cents = (plain.section(QLatin1Char('.'), 1, 1) + QStringLiteral("00")).left(2);
    // Dots go in from the right so the earlier positions stay valid: "1234567" gets one at 4, then
    // one at 1, giving "1.234.567"; at > 0 keeps a dot off the front.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char('.'));
    return QStringLiteral("€ %1%2,%3").arg(negative ? QStringLiteral("-") : QString(), whole, cents);
}

class LocaleWindowTest : public testing_support::WindowFixture {
protected:
    common::DialogRecorder dialogs;
};

TEST_F(LocaleWindowTest, ProjectPageOfTheDemoShowsTheFilesAmounts)
{
    // Only a Dutch or a C desktop runs this test, and both runs expect the same Dutch amounts.
    const QLocale::Language desktop = QLocale::system().language();
    if (desktop != QLocale::Dutch && desktop != QLocale::C)
        GTEST_SKIP() << "the test command runs this under LANG=nl_NL.UTF-8 and C.UTF-8";

    QFile demo(QCoreApplication::applicationDirPath() + QStringLiteral("/ZIDErez.xml"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly)) << "the demo lies beside the programs";
    const QString xml = QString::fromUtf8(demo.readAll());
    // The demo is copied into the fixture's root, and the window starts on that copy through
    // CUFFILE.
    const QString copy = Write(root.filePath("bin/ZIDErez.xml"), xml.toUtf8());

    MainWindow& w = Start({"CUFFILE=" + copy});
    w.LoadStartFile();
    // Row 0 is the project node; its page is the one rendered and read below.
    Find<QTreeView>(w, "lineTree")->setCurrentIndex(Find<QTreeView>(w, "lineTree")->model()->index(0, 0));
    w.ShowDocument();
    QFile page(w.Files().detailFile);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(page.readAll());

    // Only the first BEGROTING opening tag is matched, and each cost kind is then looked up in its
    // attribute text.
    const QRegularExpression begroting(QStringLiteral("<BEGROTING([^>]*)>"));
    const QString totals = begroting.match(xml).captured(1);
    ASSERT_FALSE(totals.isEmpty());
    int checked = 0;
    for (const char* kind : {"LOONKOSTEN", "MATERIAALKOSTEN", "MATERIEELKOSTEN", "ONDERAANNEMING", "OVERIGE_KOSTEN"}) {
        const auto amount = QRegularExpression(QStringLiteral("%1=\"([^\"]+)\"").arg(QLatin1String(kind))).match(totals);
        // A kind the demo leaves out is skipped, but at least three must be found and checked.
        if (!amount.hasMatch()) continue;
        ++checked;
        EXPECT_TRUE(shown.contains(DutchMoney(amount.captured(1))))
            << kind << " " << amount.captured(1).toStdString() << " should read " << DutchMoney(amount.captured(1)).toStdString();
    }
    EXPECT_GE(checked, 3) << "the demo states its cost totals";
}

}  // namespace
}  // namespace ramiqo
