/*
 * Tests the rules that decide whether an address stays inside the information panel or the banner
 * panel. The rules are built from the vendor's fixed addresses and the local detail file. The file
 * also checks the fixed address set and the working file names. Site addresses come from
 * build-time macros, so the cases hold for builds with other hosts.
 */
#include "fixed_addresses.h"
#include "link_rules.h"
#include "working_files.h"

#include "build_config.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

const QString kSite = QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
const QString kPartner = QStringLiteral(VENDOR_SCHEME "://" PARTNER_HOST);
const QString kInfoFile = QStringLiteral("/run/user/1000/ramiqo/CufInfo00.html");

struct LinkCase {
    const char* name;
    QString address;
    bool infoPanel;    // stays in the information panel
    bool bannerPanel;  // stays in the banner panel
};

class LinkRuleTest : public testing::TestWithParam<LinkCase> {
protected:
    // Built for each test from the address set of a viewer not started by a caller, plus the
    // detail file.
    LinkContext context = MakeLinkContext(VendorAddresses(false), kInfoFile);
};

TEST_P(LinkRuleTest, DecidesInsideOrOutside)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(StaysInInfoPanel(c.address, context), c.infoPanel);
    EXPECT_EQ(StaysInBannerPanel(c.address, context), c.bannerPanel);
}

// The vendor root with a query leaves both panels. A releasenotes path stays in the information
// panel on any site. The detail-file match is case-sensitive. Partner pages stay only in the
// banner panel, and only the two right-panel ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRuleTest,
    testing::Values(
        LinkCase{"info_page", kSite + "/right_panel_cuf_info.html", true, true},
        LinkCase{"banner_page", kSite + "/banner_cuf.html", true, true},
        LinkCase{"other_vendor_page", kSite + "/producten/cuf.html", true, false},
        LinkCase{"vendor_root_with_query", kSite + "/?actie=nieuws", false, false},
        LinkCase{"releasenotes_anywhere", "https://elders.example/releasenotes/1.2.html", true, false},
        LinkCase{"releasenotes_on_root_query", kSite + "/?releasenotes", false, false},
        LinkCase{"other_site", "https://elders.example/", false, false},
        LinkCase{"detail_document_path", kInfoFile, true, true},
        LinkCase{"detail_document_url", "file://" + kInfoFile, true, true},
        LinkCase{"contains_is_case_sensitive", "file:///tmp/cufinfo00.html", false, false},
        LinkCase{"partner_standalone_page", kPartner + "/right_panel_cuf_standalone.html", false, true},
        LinkCase{"partner_page", kPartner + "/right_panel_cuf.html", false, true},
        LinkCase{"partner_other_page", kPartner + "/index.html", false, false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A caller-started viewer (true) gets a different information page, and its start page is the
// ordinary information page.
TEST(FixedAddressesTest, CallerStartedViewerGetsItsOwnInformationPage)
{
    EXPECT_EQ(VendorAddresses(false).infoUrl, kSite + "/right_panel_cuf_info.html");
    EXPECT_EQ(VendorAddresses(true).infoUrl, kSite + "/right_panel_cuf_info_viacdv.html");
    EXPECT_EQ(VendorAddresses(true).startPage, kSite + "/right_panel_cuf_info.html");
    EXPECT_EQ(VendorAddresses(false).updateUrl, kSite + "/download/Ramiqo_update.INF");
}

// Every name sits directly in the given folder and carries 00 before its extension or uses the
// extension U00; the cache folder is the one exception.
TEST(WorkingFilesTest, NamesCarryTheUserNumber)
{
    const WorkingFiles f = MakeWorkingFiles("/t");
    EXPECT_EQ(f.detailFile, "/t/CufInfo00.html");
    EXPECT_EQ(f.projectHtmlFile, "/t/CufProject00.html");
    EXPECT_EQ(f.projectTableFile, "/t/CufProject00.csv");
    EXPECT_EQ(f.pdfHeaderFile, "/t/CufHeader00.html");
    EXPECT_EQ(f.pdfFooterFile, "/t/CufFooter00.html");
    EXPECT_EQ(f.basketFile, "/t/CufArtikel00.xml");
    EXPECT_EQ(f.stopFile, "/t/RamiqoStoppen.U00");
    EXPECT_EQ(f.searchFile, "/t/MorvelZoeken.U00");
    EXPECT_EQ(f.browserCacheFolder, "/t/RamiqoCache");
}

}  // namespace
}  // namespace ramiqo
