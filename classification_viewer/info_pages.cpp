/*
 * Maps the chooser's index to the vendor's information pages and to the program's own qrc: pages,
 * and decides which addresses the information panel keeps. Every vendor address is built from the
 * build configuration's scheme and host.
 */
#include "info_pages.h"

#include "build_config.h"

namespace tesloka {

namespace {
QString VendorPage(const char* path) { return QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST) + QLatin1String(path); }
}  // namespace

QString GeneralInfoUrl() { return VendorPage("/right_panel_Tesloka_info.html"); }

QString InfoUrlForChoice(int choice)
{
    if (choice >= 1 && choice <= 5)
        return VendorPage("/right_panel_Tesloka_nlsfb_info.html");
    if (choice == 6)
        return VendorPage("/right_panel_Tesloka_stabu2_info.html");
    if (choice == 7)
        return VendorPage("/right_panel_Tesloka_nen2699_info.html");
    return {};
}

QString LocalInfoPage(const QString& vendorUrl, int choice)
{
    static const char* const kPages[] = {"tesloka", "nlsfb0", "nlsfb1", "nlsfb2", "nlsfb3", "nlsfb4", "stabu2", "nen2699"};
    // A table's own page needs both an address other than the general one and an index from 1 to
    // 7; e.g. choice 6 with the Stabu2 address gives qrc:/tesloka/info/stabu2.html.
    const bool tablePage = vendorUrl != GeneralInfoUrl() && choice >= 1 && choice <= 7;
    return QStringLiteral("qrc:/tesloka/info/%1.html").arg(QLatin1String(kPages[tablePage ? choice : 0]));
}

bool StaysInPanel(const QString& address)
{
    return address.contains(QStringLiteral(VENDOR_HOST "/right_panel_Tesloka"), Qt::CaseSensitive) ||
           address.contains(QStringLiteral("releasenotes"), Qt::CaseSensitive);
}

}  // namespace tesloka
