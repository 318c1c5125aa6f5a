#pragma once

#include "viewers/CollectionViewerMediator.h"

#include <memory>

class MediaCollectionVO;
class MusicView;

// Gives the music player its song list (the songs of a search answer, or one audio-filtered
// load of the folder or album) and moves the player between the screen and the shell: it
// adopts the shell's player when opened on the playing collection, ends the background music
// when opened on another list, and hands the player to the shell when the screen is left
// while it plays.
class MusicViewMediator : public CollectionViewerMediator
{
public:
    static inline const QString NAME = QStringLiteral("musicViewMediator");

    explicit MusicViewMediator(OvView *view);

    void initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

    Spinner *busyAnimation() const override;
    void onContentsArrived(const std::shared_ptr<AssetVO> &node) override;

private:
    MusicView *musicView() const;
};
