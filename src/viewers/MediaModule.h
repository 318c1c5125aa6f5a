#pragma once

#include <memory>

class IPlayback;

// The players of the media framework live in a module of their own (liborvelle_media.so,
// InstallLayout::moduleFile), and with them Qt Multimedia and its libraries (PulseAudio,
// codecs, Qt Network, Kerberos): nothing of it is mapped before main, nor while the home
// screen is up; the module loads when the first song or video starts.
class MediaModule
{
public:
    // The entry point that the module exports: makes a player, owned by the caller.
    static constexpr const char *ENTRY_POINT = "orvelleCreatePlayback";

    enum class Kind { Sound, Video };

    // A new player: sound to the default output; a video's frames to its listener, and its
    // sound too when the machine has an output. Null (with one warning) when the module
    // cannot be loaded.
    static std::unique_ptr<IPlayback> create(Kind kind);
};
