#pragma once

#include "pdf/render_options.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ramiqo::pdf {

// Asked from outside (the caller of the renderer) to give up the rendering; every wait of
// the renderer ends at once when it is raised.
class StopRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool IsRequested() const { return requested_; }
    void Raise()
    {
        if (requested_)
            return;
        requested_ = true;
        emit Requested();
    }

signals:
    void Requested();

private:
    bool requested_ = false;
};

struct RenderEvents {
    // Pages finished (printed with their header and footer) of the pages expected in all.
    std::function<void(int done, int total)> progress;
    const StopRequest* stop = nullptr;
};

struct RenderResult {
    std::optional<QByteArray> pdf;
    QString error;  // Dutch message when pdf is empty
    bool stopped = false;  // given up because a stop was asked
};

// Loads the document, lets its scripts run, prints it piece by piece and lays the header
// and footer pages over every printed page. Needs a running QGuiApplication; writes no
// files except for a private scratch folder that it removes again. When it gives no PDF,
// its browser pages are left as they are: the process must then end at once, without
// the clean-up of static objects and the application (std::_Exit).
RenderResult RenderDocument(const RenderOptions& options, const RenderEvents& events = {});

}  // namespace ramiqo::pdf
