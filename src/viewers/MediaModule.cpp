/*
 * Looks up the module's one entry function on the first request and calls it for each player after
 * that; the outcome of that lookup, found or not, holds for the rest of the run.
 */
#include "viewers/MediaModule.h"

#include "platform/InstallLayout.h"
#include "viewers/IPlayback.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaModule, "common.view.mediaPlayers.MediaModule", QtCriticalMsg)

namespace {

using CreatePlayback = IPlayback *(*)(bool video);

// Loaded once and never unloaded: Qt Multimedia keeps its backend for the whole run.
CreatePlayback entryPoint()
{
    // A local static is initialised once, even when several threads arrive together, so a failed
    // load warns once and is not tried again.
    static const CreatePlayback create = [] {
        QString error;
        const auto entry = reinterpret_cast<CreatePlayback>(InstallLayout::moduleEntryPoint(
            QStringLiteral(ORVELLE_MEDIA_MODULE_NAME), MediaModule::ENTRY_POINT, &error));
        if (entry)
            qCDebug(lcMediaModule) << "media module loaded from"
                                   << InstallLayout::moduleFile(QStringLiteral(ORVELLE_MEDIA_MODULE_NAME));
        else
            qCWarning(lcMediaModule) << "media module not usable:" << error << "- songs and videos do not play";
        return entry;
    }();
    return create;
}

} // namespace

std::unique_ptr<IPlayback> MediaModule::create(Kind kind)
{
    const CreatePlayback entry = entryPoint();
    // Without an entry function the pointer is empty, and the caller has to test it.
    return std::unique_ptr<IPlayback>(entry ? entry(kind == Kind::Video) : nullptr);
}
