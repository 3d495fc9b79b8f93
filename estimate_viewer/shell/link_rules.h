#pragma once
// Which navigations stay inside Ramiqo's browser panels and which go to the
// desktop's default browser.

#include <QString>

namespace ramiqo {

struct TFixedAddresses;

struct TLinkContext {
    QString InfoUrl;
    QString detailFile;
    QString BaseUrl;
    QString _BannerUrl;
    QString SiteRootQuery;
    QString PartnerStandalonePage;
    QString PartnerPage;
};

TLinkContext MakeLinkContext(const TFixedAddresses& addresses, const QString& infoFile);

// Information panel: the detail document and the vendor's own pages stay in.
bool StaysInInfoPanel(const QString& address, const TLinkContext& c);
// Banner panel: only its own pages stay in; other vendor pages leave.
bool StaysInBannerPanel(const QString& address, const TLinkContext& c);

}  // namespace ramiqo
