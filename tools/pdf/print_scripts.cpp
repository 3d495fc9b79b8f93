/*
 * Builds JavaScript call texts from the function expressions kept as Qt resources; a resource that
 * cannot be opened reads as an empty text.
 */
#include "pdf/print_scripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace ramiqo::pdf {

namespace {

QString Resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString ScriptCall(const QString& name, const QVariantList& arguments)
{
    // Trimming drops trailing white space, so the parentheses follow the expression directly.
    const QString function = Resource(QStringLiteral(":/pdf/scripts/%1.js").arg(name)).trimmed();
    const QString values = QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact));
    // The array's brackets become the call's parentheses.
    return function + u'(' + values.mid(1, values.size() - 2) + u')';
}

QString BundledLibraryScript()
{
    const QString library = Resource(QStringLiteral(":/scriptlib/jquery.min.js"));
    // Without the library the result is empty, even though the wrapper exists.
    if (library.isEmpty())
        return {};
    return Resource(QStringLiteral(":/pdf/scripts/script_library.js")).replace(QStringLiteral("/*LIBRARY*/"), library);
}

}  // namespace ramiqo::pdf
