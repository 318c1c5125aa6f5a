#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <memory>

class IPlayback;
class OvVideoPlayerSkin;

// The video player: progressive playback of an HTTP stream through Qt Multimedia (a player of
// the media module), its frames painted by the skin's picture (no native video window), with
// the skin's state following the media state. Setting a source starts playback at once;
// clearing it releases the stream. Sound goes to the system's default output; without any
// output device the video plays silently.
//
// Stream addresses carry the session id: they are never written to the log.
class OvVideoPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit OvVideoPlayer(QWidget *parent = nullptr);
    ~OvVideoPlayer() override;

    OvVideoPlayerSkin *skin() const { return m_skin; }
    // The skin's controls bar.
    QWidget *playerControls() const;

    // Makes the media framework's player now (setSource() would otherwise), and loads the
    // media module with the first one, so that the first source starts without that cost.
    virtual void prepare();
    virtual QUrl source() const { return m_source; }
    // Starts playing the address from its beginning; an empty one stops and releases the stream.
    virtual void setSource(const QUrl &source);
    virtual void play();
    virtual void pause();
    virtual void stop();
    virtual bool playing() const;
    // Seconds from the start.
    virtual double currentTime() const;
    virtual double duration() const;

    // The player's own full-screen mode: the skin takes its full-screen states.
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);

    // The media state: "uninitialized", "loading", "ready", "playing", "paused", "buffering",
    // "playbackError" or "disabled" (the skin shows its full-screen twin in full screen).
    QString mediaState() const { return m_mediaState; }
    QImage currentFrame() const;
    // The media framework's player (null until a source was set), for tests and benchmarks.
    IPlayback *playback() const { return m_player.get(); }

Q_SIGNALS:
    // The stream played to its end.
    void complete();
    void playingChanged(bool playing);
    void currentTimeChanged(double seconds);
    void mediaStateChanged(const QString &state);
    // A frame reached the screen.
    void framePainted();

protected:
    // What a media player without the media framework (tests) reports.
    void setMediaState(const QString &state);
    void updateTimes(double current, double total);
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensurePlayer();
    void onMediaStatusChanged();
    void updateMediaState();
    void applySkinState();

    OvVideoPlayerSkin *m_skin;
    // Made with the first source.
    std::unique_ptr<IPlayback> m_player;
    QUrl m_source;
    QString m_mediaState = QStringLiteral("uninitialized");
    bool m_fullScreen = false;
    bool m_failed = false;
};
