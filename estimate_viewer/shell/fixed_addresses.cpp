/*
 * Builds the vendor's and partner's addresses from the build's scheme and host macros, joined by
 * string-literal concatenation at compile time.
 */
#include "fixed_addresses.h"

#include "build_config.h"

namespace ramiqo {

FixedAddresses VendorAddresses(bool externalCaller)
{
    FixedAddresses a;
    a.baseUrl = QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
    a.startPage = a.baseUrl + QStringLiteral("/right_panel_cuf_info.html");
    // Only an external caller gets the separate page; otherwise infoUrl equals startPage.
    a.infoUrl = externalCaller ? a.baseUrl + QStringLiteral("/right_panel_cuf_info_viacdv.html") : a.startPage;
    a.bannerUrl = a.baseUrl + QStringLiteral("/banner_cuf.html");
    a.updateUrl = a.baseUrl + QStringLiteral("/download/Ramiqo_update.INF");
    // Any address containing this is a query on the site root, which both link rules send out.
    a.siteRootQuery = a.baseUrl + QStringLiteral("/?");
    const QString partner = QStringLiteral(VENDOR_SCHEME "://" PARTNER_HOST);
    a.partnerStandalonePage = partner + QStringLiteral("/right_panel_cuf_standalone.html");
    a.partnerPage = partner + QStringLiteral("/right_panel_cuf.html");
    a.creditText = QStringLiteral("Ramiqo is een gratis programma van " VENDOR_HOST);
    return a;
}

}  // namespace ramiqo
