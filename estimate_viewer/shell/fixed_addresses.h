#pragma once
// The fixed addresses on the vendor's site. The host comes from the build
// (CMake cache variables VENDOR_SCHEME, VENDOR_HOST, PARTNER_HOST).

#include <QString>

namespace ramiqo {

struct FixedAddresses {
    QString baseUrl;     // scheme and host, no trailing "/"
    QString infoUrl;     // information page of the browser panel
    QString startPage;   // the information panel's own start page
    QString bannerUrl;   // banner panel
    QString updateUrl;   // update control file
    QString siteRootQuery;  // baseUrl + "/?": links that always leave the panels
    QString partnerStandalonePage;  // the two partner pages the banner may show
    QString partnerPage;
    QString creditText;  // left part of the third status-bar panel
};

// A viewer started by another program with a file gets the information page
// meant for such callers.
FixedAddresses VendorAddresses(bool externalCaller);

}  // namespace ramiqo
