/*
 * Parses PDFs with qpdf, lays one-page PDFs as form XObjects over the pages of a body PDF, and
 * joins the pages of several files into one PDF. Each public function opens its inputs with
 * OpenPdf or processFile, edits the pages of the first document, and serializes it with Write.
 * Objects copied in from other QPDF instances keep reading from those instances, so each function
 * holds them in a vector until Write returns. LayOver wraps a page's existing content in q/Q
 * before drawing the band, so the body's graphics state cannot move the band.
 */
#include "pdf/pdf_overlay.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <memory>
#include <stdexcept>
#include <string>

namespace ramiqo::pdf {

namespace {

std::unique_ptr<QPDF> OpenPdf(const char* description, const QByteArray& data)
{
    auto pdf = std::make_unique<QPDF>();
    // Warnings are muted, but input qpdf cannot recover from still ends in an exception that
    // reaches the caller.
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(description, data.constData(), static_cast<size_t>(data.size()));
    return pdf;
}

// The page's own /XObject dictionary, so that adding a band to one page never adds it to
// the other pages that shared the dictionary.
QPDFObjectHandle OwnXObjects(QPDFPageObjectHelper& page)
{
    // Passing true makes qpdf copy an inherited or shared /Resources onto this page before it is
    // changed.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    // The shallow copy makes new keys land only here. A missing or non-dictionary /XObject becomes
    // an empty dictionary.
    xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    return xobjects;
}

void LayOver(QPDF& target, QPDFPageObjectHelper& page, QPDFObjectHandle form)
{
    QPDFObjectHandle xobjects = OwnXObjects(page);
    // OwnXObjects has already given the page its own /Resources, so no copy is asked for here.
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    int suffix = 0;
    // Gives a name starting with /Band that no resource of the page uses yet, so a page that gets
    // both the shared band and its own band keeps both.
    const std::string name = resources.getUniqueResourceName("/Band", suffix);
    xobjects.replaceKey(name, form);
    // Both were printed on the same paper size, so the band lands where it was laid out.
    const std::string placement =
        page.placeFormXObject(form, name, page.getMediaBox().getArrayAsRectangle(), true, true, true);
    // The opening q goes before the existing content, and the Q after it restores the original
    // state. The placement then draws the band last, so it is on top.
    page.addPageContents(QPDFObjectHandle::newStream(&target, "q\n"), true);
    page.addPageContents(QPDFObjectHandle::newStream(&target, "\nQ\n" + placement), false);
}

QByteArray Write(QPDF& document)
{
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Generating object streams packs objects together, which makes the output smaller.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // The bytes are copied out, so the result stays valid after the writer and its buffer are
    // gone.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

}  // namespace

int CountPdfPages(const QByteArray& pdf)
{
    auto document = OpenPdf("pdf", pdf);
    return static_cast<int>(QPDFPageDocumentHelper(*document).getAllPages().size());
}

QByteArray LayBandsOverPages(const QByteArray& body, const std::vector<QByteArray>& bandBatches,
                             const QByteArray& everyPage)
{
    auto document = OpenPdf("document", body);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*document).getAllPages();

    // The band documents must outlive the writing: copied objects read their data lazily.
    std::vector<std::unique_ptr<QPDF>> bandDocuments;
    // The page is copied in once and the same form object is placed on every page, so the output
    // holds it only once.
    if (!everyPage.isEmpty()) {
        bandDocuments.push_back(OpenPdf("bands", everyPage));
        std::vector<QPDFPageObjectHelper> shared = QPDFPageDocumentHelper(*bandDocuments.back()).getAllPages();
        if (shared.size() != 1)
            throw std::runtime_error("de vaste kop- en voettekst beslaat niet precies een pagina");
        QPDFObjectHandle form = document->copyForeignObject(shared.front().getFormXObjectForPage());
        for (QPDFPageObjectHelper& page : pages)
            LayOver(*document, page, form);
    }

    // Counts band pages across all batches together, so batch boundaries do not matter. Too many
    // band pages are caught at the first page with no body page left for it.
    size_t next = 0;
    for (const QByteArray& batch : bandBatches) {
        bandDocuments.push_back(OpenPdf("bands", batch));
        for (QPDFPageObjectHelper& band : QPDFPageDocumentHelper(*bandDocuments.back()).getAllPages()) {
            if (next >= pages.size())
                throw std::runtime_error("meer kop- en voettekstpagina's dan documentpagina's");
            LayOver(*document, pages[next++], document->copyForeignObject(band.getFormXObjectForPage()));
        }
    }
    // With no batches the count is not checked. With batches of 4 and 6 pages over a 10-page body,
    // next ends at 10 and passes; with 4 and 5 it ends at 9 and throws.
    if (!bandBatches.empty() && next != pages.size())
        throw std::runtime_error("minder kop- en voettekstpagina's dan documentpagina's");

    return Write(*document);
}

QByteArray JoinPdfFiles(const QStringList& files)
{
    // An empty list has no first file to build on.
    if (files.isEmpty())
        throw std::runtime_error("geen delen om samen te voegen");
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    // The first file becomes the output document. Its name is encoded in the file system's local
    // encoding.
    document->processFile(QFile::encodeName(files.front()).constData());
    QPDFPageDocumentHelper pages(*document);
    // Must outlive the writing: copied pages read their data lazily.
    std::vector<std::unique_ptr<QPDF>> rest;
    for (qsizetype i = 1; i < files.size(); ++i) {
        rest.push_back(std::make_unique<QPDF>());
        rest.back()->setSuppressWarnings(true);
        rest.back()->processFile(QFile::encodeName(files[i]).constData());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*rest.back()).getAllPages())
            pages.addPage(page, false);
    }
    return Write(*document);
}

}  // namespace ramiqo::pdf
