#pragma once

#include "ui/OvViewMediator.h"

#include <memory>

class AssetVO;
class MediaCollectionVO;
class MusicView;

// Gives the music player its song list (the songs of a search answer, or one audio-filtered
// load of the folder or album) and moves the player between the screen and the shell: it
// adopts the shell's player when opened on the playing collection, ends the background music
// when opened on another list, and hands the player to the shell when the screen is left
// while it plays.
class MusicViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("musicViewMediator");

    explicit MusicViewMediator(OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    void initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

private:
    MusicView *musicView() const;
    void setBusy(bool busy);
    void onSongsArrived(const std::shared_ptr<AssetVO> &node);
    void onSongsFailed(const std::shared_ptr<AssetVO> &node);

    std::shared_ptr<MediaCollectionVO> m_collection;
    // The folder or album whose songs are loading, while they are.
    std::shared_ptr<AssetVO> m_loading;
};
