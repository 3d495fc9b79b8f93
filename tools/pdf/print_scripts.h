#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace ramiqo::pdf {

// The scripts the renderer runs in the pages it loads live in scripts/*.js, compiled in as
// resources. Each file is one function expression; Call applies it to the arguments,
// which pass as JSON values.
QString ScriptCall(const QString& name, const QVariantList& arguments);

// The bundled script library, wrapped to start on first use; empty when the renderer was
// built without it.
QString BundledLibraryScript();

}  // namespace ramiqo::pdf
