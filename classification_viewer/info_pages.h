#pragma once
// The vendor's information pages of Tesloka and which addresses the
// information panel keeps; every other link opens in the user's browser.

#include <QString>

namespace tesloka {

// General page: shown at start and by "Info".
QString GeneralInfoUrl();
// Page of the chooser's index; empty for the placeholder or an index outside
// 1 to 7, where the page last set stays.
QString InfoUrlForChoice(int choice);

// The program's own page standing in for a vendor page while the site does not
// answer (always, offline): the general page for GeneralInfoUrl(), else the page
// of the table of `choice`, else the general page. A qrc: address.
QString LocalInfoPage(const QString& vendorUrl, int choice);

// True for the vendor's Tesloka pages and for release notes (both tests are
// case-sensitive); those stay in the panel.
bool StaysInPanel(const QString& address);

}  // namespace tesloka
