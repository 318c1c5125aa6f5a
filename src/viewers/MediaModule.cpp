#include "viewers/MediaModule.h"

#include "platform/InstallLayout.h"
#include "viewers/IPlayback.h"

#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaModule, "common.view.mediaPlayers.MediaModule", QtCriticalMsg)

namespace {

using CreatePlayback = IPlayback *(*)(bool video);

// Loaded once and never unloaded: Qt Multimedia keeps its backend for the whole run.
CreatePlayback entryPoint()
{
    static const CreatePlayback create = []() -> CreatePlayback {
        const QString path = InstallLayout::moduleFile(QStringLiteral(ORVELLE_MEDIA_MODULE_NAME));
        // Static so that the loaded module stays reachable; QLibrary never unloads on destruction.
        static QLibrary library;
        library.setFileName(path);
        if (auto entry = reinterpret_cast<CreatePlayback>(library.resolve(MediaModule::ENTRY_POINT))) {
            qCDebug(lcMediaModule) << "media module loaded from" << path;
            return entry;
        }
        qCWarning(lcMediaModule) << "media module" << path << "not usable:" << library.errorString()
                                 << "- songs and videos do not play";
        return nullptr;
    }();
    return create;
}

} // namespace

std::unique_ptr<IPlayback> MediaModule::create(Kind kind)
{
    const CreatePlayback entry = entryPoint();
    return std::unique_ptr<IPlayback>(entry ? entry(kind == Kind::Video) : nullptr);
}
