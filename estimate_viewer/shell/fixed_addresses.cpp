#include "fixed_addresses.h"

#include "build_config.h"

namespace ramiqo {

TFixedAddresses LoadUrl(bool ExternUser)
{
    TFixedAddresses a;
    a.BaseUrl = QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
    a.StartPage = a.BaseUrl + QStringLiteral("/right_panel_cuf_info.html");
    a.InfoUrl = ExternUser ? a.BaseUrl + QStringLiteral("/right_panel_cuf_info_viacdv.html") : a.StartPage;
    a._BannerUrl = a.BaseUrl + QStringLiteral("/banner_cuf.html");
    a.UpdateUrl = a.BaseUrl + QStringLiteral("/download/Ramiqo_update.INF");
    a.SiteRootQuery = a.BaseUrl + QStringLiteral("/?");
    const QString partner = QStringLiteral(VENDOR_SCHEME "://" PARTNER_HOST);
    a.PartnerStandalonePage = partner + QStringLiteral("/right_panel_cuf_standalone.html");
    a.PartnerPage = partner + QStringLiteral("/right_panel_cuf.html");
    a.CreditText = QStringLiteral("Ramiqo is een gratis programma van " VENDOR_HOST);
    return a;
}

}  // namespace ramiqo
