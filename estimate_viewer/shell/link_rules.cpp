/*
 * Decides per address whether a panel keeps a navigation, through exact comparisons with the fixed
 * addresses and case-sensitive substring tests. In both rules the site-root query test comes first
 * and sends such links to the desktop's browser.
 */
#include "link_rules.h"

#include "fixed_addresses.h"

namespace ramiqo {
namespace {

bool Contains(const QString& address, const QString& part)
{
    // An empty part never matches, so an empty context field cannot make every address match.
    return !part.isEmpty() && address.contains(part, Qt::CaseSensitive);
}

}  // namespace

LinkContext MakeLinkContext(const FixedAddresses& a, const QString& infoFile)
{
    return {a.infoUrl, infoFile, a.baseUrl, a.bannerUrl, a.siteRootQuery,
            a.partnerStandalonePage, a.partnerPage};
}

bool StaysInInfoPanel(const QString& address, const LinkContext& c)
{
    // The site's start page with a query is a campaign link: always the user's own browser.
    if (Contains(address, c.siteRootQuery)) return false;
    // Containing baseUrl is enough, so every vendor address except a root query stays.
    return address == c.infoUrl || address == c.detailFile || Contains(address, QStringLiteral("CufInfo"))
        || Contains(address, c.baseUrl) || Contains(address, QStringLiteral("releasenotes"));
}

bool StaysInBannerPanel(const QString& address, const LinkContext& c)
{
    if (Contains(address, c.siteRootQuery)) return false;
    // Only exact addresses stay, apart from those containing "CufInfo".
    return address == c.infoUrl || address == c.detailFile || address == c.bannerUrl
        || Contains(address, QStringLiteral("CufInfo")) || address == c.partnerStandalonePage
        || address == c.partnerPage;
}

}  // namespace ramiqo
