#pragma once
// The fixed addresses on the vendor's site. The host comes from the build
// (CMake cache variables VENDOR_SCHEME, VENDOR_HOST, PARTNER_HOST).

#include <QString>

namespace ramiqo {

struct TFixedAddresses {
    QString BaseUrl;     // scheme and host, no trailing "/"
    QString InfoUrl;     // information page of the browser panel
    QString StartPage;   // the information panel's own start page
    QString _BannerUrl;  // banner panel
    QString UpdateUrl;   // update control file
    QString SiteRootQuery;  // BaseUrl + "/?": links that always leave the panels
    QString PartnerStandalonePage;  // the two partner pages the banner may show
    QString PartnerPage;
    QString CreditText;  // left part of the third status-bar panel
};

// ExternUser swaps the information page for the one meant for callers that
// started the viewer with a file.
TFixedAddresses LoadUrl(bool ExternUser);

}  // namespace ramiqo
