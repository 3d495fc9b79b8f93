#pragma once
// Which navigations stay inside Ramiqo's browser panels and which go to the
// desktop's default browser.

#include <QString>

namespace ramiqo {

struct FixedAddresses;

struct LinkContext {
    QString infoUrl;
    QString detailFile;
    QString baseUrl;
    QString bannerUrl;
    QString siteRootQuery;
    QString partnerStandalonePage;
    QString partnerPage;
};

LinkContext MakeLinkContext(const FixedAddresses& addresses, const QString& infoFile);

// Information panel: the detail document and the vendor's own pages stay in.
bool StaysInInfoPanel(const QString& address, const LinkContext& c);
// Banner panel: only its own pages stay in; other vendor pages leave.
bool StaysInBannerPanel(const QString& address, const LinkContext& c);

}  // namespace ramiqo
