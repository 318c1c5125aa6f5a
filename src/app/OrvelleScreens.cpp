/*
 * Hands the eleven screen classes to ViewRegistry, one template call per type; main() runs this
 * once, after the QApplication exists and before it makes the window.
 */
#include "app/OrvelleScreens.h"

#include "screens/AlbumSourcesView.h"
#include "screens/AlbumsView.h"
#include "screens/HomeView.h"
#include "screens/ImageCacheView.h"
#include "screens/LoginView.h"
#include "screens/MediaCollectionView.h"
#include "screens/MediaSourcesView.h"
#include "screens/SearchView.h"
#include "ui/frame/ViewRegistry.h"
#include "viewers/MusicView.h"
#include "viewers/PhotoView.h"
#include "viewers/VideoView.h"

void OrvelleScreens::registerAll()
{
    // Each call names its class as a template argument, so a new screen needs its header included
    // above as well as a line here.
    ViewRegistry::registerView<AlbumSourcesView>();
    ViewRegistry::registerView<AlbumsView>();
    ViewRegistry::registerView<HomeView>();
    ViewRegistry::registerView<LoginView>();
    ViewRegistry::registerView<SearchView>();
    ViewRegistry::registerView<MediaSourcesView>();
    ViewRegistry::registerView<MediaCollectionView>();
    ViewRegistry::registerView<ImageCacheView>();
    ViewRegistry::registerView<MusicView>();
    ViewRegistry::registerView<PhotoView>();
    ViewRegistry::registerView<VideoView>();
}
