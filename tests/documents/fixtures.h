#pragma once
// Small estimates written to a scratch folder, opened as the window opens them
// (display pass first), and the publication pass run into files read back.

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace ramiqo::testing {

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Lines of a CR LF text; the empty piece after the last CR LF is dropped.
inline QStringList Lines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

class Estimate {
public:
    // `body` is the content of BEGROTING; `project` the attributes of PROJECTGEGEVENS;
    // `totals` the attributes of BEGROTING.
    explicit Estimate(const QString& body, const QString& project = {}, const QString& totals = {},
                      RegionalSettings settings = RegionalSettings::Dutch())
    {
        Write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS %1/>"
                             "<BEGROTING %2>%3</BEGROTING></CUF>")
                  .arg(project, totals, body),
              std::move(settings));
    }

    void Write(const QString& xml, RegionalSettings settings)
    {
        path_ = dir_.filePath(QStringLiteral("estimate.xml"));
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
        file.close();
        session_ = std::make_unique<EstimateSession>(std::move(settings));
        session_->SetCurrentFile(path_);
        EXPECT_TRUE(session_->RunPass(false));
        session_->BuildChapterTree();
    }

    // Changes the file on disk without opening it again.
    void Replace(const QString& body)
    {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<CUF><BEGROTING>%1</BEGROTING></CUF>").arg(body).toUtf8());
    }

    EstimateSession& Session() { return *session_; }
    QString File(const QString& name) const { return dir_.filePath(name); }

    struct Published {
        QStringList html;
        QStringList csv;
        QByteArray htmlBytes;
        QByteArray csvBytes;
    };

    // One publication pass into this estimate's scratch folder.
    Published Publish(ProjectWriters& writers)
    {
        writers.Options().htmlFile = File(QStringLiteral("CufProject00.html"));
        writers.Options().csvFile = File(QStringLiteral("CufProject00.csv"));
        writers.Options().headerFile = File(QStringLiteral("CufHeader00.html"));
        writers.Options().footerFile = File(QStringLiteral("CufFooter00.html"));
        EXPECT_TRUE(session_->RunPass(true, &writers));
        Published out;
        out.htmlBytes = ReadAll(writers.Options().htmlFile);
        out.csvBytes = ReadAll(writers.Options().csvFile);
        out.html = Lines(out.htmlBytes);
        out.csv = Lines(out.csvBytes);
        return out;
    }

    Published Publish(bool doPdf = false, bool dovUser = false)
    {
        ProjectWriters writers;
        writers.Options().DoPdf = doPdf;
        writers.Options().DovUser = dovUser;
        return Publish(writers);
    }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<EstimateSession> session_;
};

// The document row of project row `row` (rows 1 and 2 are the header rows).
inline QString DocumentRow(const QStringList& html, int row)
{
    const qsizetype thead = html.indexOf(QStringLiteral("<thead>"));
    if (thead < 0)
        return {};
    // Rows 1 and 2 stand right after <thead>; item rows after </thead> and <tbody>.
    const qsizetype index = row <= 2 ? thead + row : thead + row + 2;
    return index < html.size() ? html[index] : QString();
}

// The <span> texts of the cells of one row, in order.
inline QStringList CellTexts(const QString& row)
{
    QStringList cells;
    qsizetype at = 0;
    while ((at = row.indexOf(QStringLiteral("<span>"), at)) >= 0) {
        at += 6;
        const qsizetype end = row.indexOf(QStringLiteral("</span>"), at);
        cells << row.mid(at, end - at);
        at = end;
    }
    return cells;
}

}  // namespace ramiqo::testing
