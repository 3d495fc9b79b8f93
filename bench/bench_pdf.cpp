// Times the renderer on a publication of a hundred pages (3680 rows by default): a project
// document in value mode with its column script, the page header with the page-number
// script and the page footer. Target: a hundred pages in under 10 s.
//
// Usage: bench-pdf [ROWS [FOLDER]]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const kHeaderPage = R"html(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<title></title>
<script>
function subst() {
  var vars = {};
  var pairs = document.location.search.substring(1).split('&');
  for (var i = 0; i < pairs.length; ++i) {
    var pair = pairs[i].split('=', 2);
    vars[pair[0]] = decodeURIComponent(pair[1] || '');
  }
  ['page', 'frompage', 'topage', 'webpage', 'section', 'subsection', 'date', 'isodate', 'time',
   'title', 'doctitle', 'sitepage', 'sitepages'].forEach(function(name) {
    var elements = document.getElementsByClassName(name);
    for (var j = 0; j < elements.length; ++j) elements[j].textContent = vars[name];
  });
}
</script>
<style type="text/css">
.Stijl1 { font-family: Verdana, Geneva, sans-serif; font-size: 10pt; }
.Stijl2 { font-family: Verdana, Geneva, sans-serif; font-size: 10pt; color: #800000; }
table { width: 100%; }
table td { white-space: nowrap; }
table td.absorbing-column { width: 100%; }
</style>
 </head>
<body topmargin="0" onload="subst()">
<table>
<tr>
<td rowspan="4" valign="top"><img src="https://logo.invalid/images/cuf.png" width="50" height="50"></td>
  <td valign="bottom" class="Stijl2" width="100px"><strong>Projectgegevens</strong></td>
  <td>&nbsp;</td>
    <td class="absorbing-column">&nbsp;</td>
  <td><span class="Stijl2" width="100px">Pagina:</span></td>
  <td align="right"><span class="page"></span> / <span class="topage"></span></td>
</tr>
<tr><td><span class="Stijl2">Projectnaam:</span></td><td><span class="Stijl1">Benchmark</span></td>
    <td class="absorbing-column">&nbsp;</td><td><span class="Stijl2">Aanmaakdatum:</span></td><td align="right"><span class="Stijl1">2024-01-01</span></td></tr>
<tr><td><span class="Stijl2">Opdrachtgever:</span></td><td><span class="Stijl1">Gemeente</span></td>
    <td class="absorbing-column">&nbsp;</td><td><span class="Stijl2">Projectnummer:</span></td><td align="right"><span class="Stijl1">42</span></td></tr>
<tr><td><span class="Stijl2">Calculator:</span></td><td><span class="Stijl1">Calculator</span></td>
    <td class="absorbing-column">&nbsp;</td><td>&nbsp;</td><td align="right">&nbsp;</td></tr>
</table>
</body>
</html>
)html";

const char* const kFooterPage = R"html(<html><head><title></title><style type="text/css">
.Stijl1 { font-family: Verdana, Geneva, sans-serif; font-size: 8pt; }
</style></head><body topmargin="0"><table border="0" style="width:100%">
<tr><td align="center" class="Stijl1">Voetregel</td></tr></table></body></html>
)html";

QString ProjectDocument(int rows)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n<title>Weergave van CUF bestand</title>\r\n"
        "<script src=\"https://cdn.invalid/jquery-3.6.4.min.js\"></script>\r\n"
        "<script type=\"text/javascript\">\r\n"
        "$(document).ready(function() { hideEmptyCols($(\"#CUF\")); });\r\n"
        "function hideEmptyCols(table) {\r\n"
        "    var numCols = $(\"th\", table).length;\r\n"
        "    for ( var i=1; i<=numCols; i++ ) {\r\n"
        "        var empty = true;\r\n"
        "        $(\"td:nth-child(\" + i + \")\", table).each(function(index, el) {\r\n"
        "            if ( $(\"span\", el).text() != \" \" ) { empty = false; return false; }\r\n"
        "        });\r\n"
        "        if ( empty ) {\r\n"
        "            $(\"td:nth-child(\" + i + \")\", table).hide();\r\n"
        "            $(\"th:nth-child(\" + i + \")\", table).hide();\r\n"
        "        }\r\n"
        "    }\r\n"
        "}\r\n</script>\r\n"
        "<style type=\"text/css\">\r\n"
        "table, th, td { border: 1px solid #F5F5F5; border-collapse: collapse; }\r\n"
        "th { font-family: Tahoma, Helvetica, sans-serif; font-size: 8pt; color: #693; background: lightgray; }\r\n"
        ".Stijl1 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}\r\n"
        ".Stijl3 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt; text-align: right;}\r\n"
        "</style>\r\n</head>\r\n<body topmargin=\"0\" >\r\n<table id=\"CUF\">\r\n<thead>\r\n<tr>");
    const QStringList headers = {"Code", "Omschrijving", "Hoeveelheid", "Eenheid", "Urennorm", "Uurtarief",
                                 "Urentotaal", "Loontotaal", "Materiaalnorm", "Materiaaltotaal",
                                 "Materieelnorm", "Materieeltotaal", "Onderaannemingsnorm",
                                 "Onderaannemingstotaal", "Stelpostnorm", "Stelposttotaal", "Overigenorm",
                                 "Overigetotaal", "Totaal"};
    for (const QString& header : headers)
        html += QStringLiteral("<th><span>%1</span></th>").arg(header);
    html += QStringLiteral("</tr>\r\n</thead>\r\n<tbody>\r\n");
    const QString blank = QStringLiteral("<td class=\"Stijl3\" valign=\"top\"><span> </span></td>");
    for (int r = 1; r <= rows; ++r) {
        html += QStringLiteral(
                    "<tr><td class=\"Stijl1\" valign=\"top\"><span>%1</span></td>"
                    "<td class=\"Stijl1\" valign=\"top\"><span>Metselwerk regel %1</span></td>"
                    "<td class=\"Stijl3\" valign=\"top\"><span>12,50</span></td>"
                    "<td class=\"Stijl1\" valign=\"top\"><span>m2</span></td>"
                    "<td class=\"Stijl3\" valign=\"top\"><span>0,50</span></td>"
                    "<td class=\"Stijl3\" valign=\"top\"><span>45,00</span></td>")
                    .arg(r);
        html += blank.repeated(2);
        html += QStringLiteral("<td class=\"Stijl3\" valign=\"top\"><span>12,34</span></td>");
        html += blank.repeated(10);
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return html;
}

bool Write(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

int Pages(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3680;
    // A folder given after the row count keeps the fixture and the PDF, for comparing.
    QTemporaryDir scratch;
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path());
    const QString header = folder.filePath("CufHeader00.html");
    const QString footer = folder.filePath("CufFooter00.html");
    const QString document = folder.filePath("CufProject00.html");
    const QString output = folder.filePath("publicatie.pdf");
    if (!scratch.isValid() || !folder.mkpath(".") || !Write(header, QString::fromUtf8(kHeaderPage))
        || !Write(footer, QString::fromUtf8(kFooterPage)) || !Write(document, ProjectDocument(rows))) {
        std::fprintf(stderr, "cannot write the fixture\n");
        return 1;
    }

    QProcess renderer;
    renderer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    renderer.start(QStringLiteral(RAMIQO_PDF_EXE),
                   {"-O", "Landscape", "--header-html", header, "--footer-html", footer,
                    "--load-error-handling", "ignore", document, output});
    renderer.waitForFinished(600000);
    const double seconds = clock.elapsed() / 1000.0;
    if (renderer.exitCode() != 0) {
        std::fprintf(stderr, "renderer failed with exit code %d\n", renderer.exitCode());
        return 1;
    }
    const int pages = Pages(output);
    std::printf("pdf publication: %d rows, %d pages, %.2f s (%.0f ms per page)", rows, pages, seconds,
                pages > 0 ? seconds * 1000.0 / pages : 0.0);
    // The target names a hundred pages; other sizes are for comparison only.
    if (pages == 100)
        std::printf(", target < 10 s: %s", seconds < 10.0 ? "met" : "MISSED");
    std::printf("\n");
    return 0;
}
