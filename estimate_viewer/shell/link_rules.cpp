#include "link_rules.h"

#include "fixed_addresses.h"

namespace ramiqo {
namespace {

bool Contains(const QString& address, const QString& part)
{
    return !part.isEmpty() && address.contains(part, Qt::CaseSensitive);
}

}  // namespace

TLinkContext MakeLinkContext(const TFixedAddresses& a, const QString& infoFile)
{
    return {a.InfoUrl, infoFile, a.BaseUrl, a._BannerUrl, a.SiteRootQuery,
            a.PartnerStandalonePage, a.PartnerPage};
}

bool StaysInInfoPanel(const QString& address, const TLinkContext& c)
{
    // The site's start page with a query is a campaign link: always the user's own browser.
    if (Contains(address, c.SiteRootQuery)) return false;
    return address == c.InfoUrl || address == c.detailFile || Contains(address, QStringLiteral("CufInfo"))
        || Contains(address, c.BaseUrl) || Contains(address, QStringLiteral("releasenotes"));
}

bool StaysInBannerPanel(const QString& address, const TLinkContext& c)
{
    if (Contains(address, c.SiteRootQuery)) return false;
    return address == c.InfoUrl || address == c.detailFile || address == c._BannerUrl
        || Contains(address, QStringLiteral("CufInfo")) || address == c.PartnerStandalonePage
        || address == c.PartnerPage;
}

}  // namespace ramiqo
