#pragma once

#include "viewers/OvVideoPlayer.h"

#include <QStringList>

// A video player without the media framework: it records what it is told, plays at once
// when given a source, and reports the current time the test sets.
class ScriptedVideoPlayer : public OvVideoPlayer
{
public:
    void prepare() override { calls << QStringLiteral("prepare"); }
    QUrl source() const override { return m_source; }
    void setSource(const QUrl &source) override
    {
        calls << (source.isEmpty() ? QStringLiteral("clear") : QStringLiteral("source"));
        m_source = source;
        if (!source.isEmpty())
            sources << source;
        setPlaying(!source.isEmpty());
    }
    void play() override
    {
        calls << QStringLiteral("play");
        setPlaying(!m_source.isEmpty());
    }
    void pause() override
    {
        calls << QStringLiteral("pause");
        setPlaying(false);
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        setPlaying(false);
        time = 0;
    }
    bool playing() const override { return m_playing; }
    double currentTime() const override { return time; }

    // The stream played to its end.
    void finish()
    {
        setPlaying(false);
        Q_EMIT complete();
    }

    QStringList calls;
    QList<QUrl> sources;
    double time = 0;

private:
    void setPlaying(bool playing)
    {
        const bool changed = m_playing != playing;
        m_playing = playing;
        setMediaState(m_source.isEmpty() ? QStringLiteral("uninitialized")
                                         : (playing ? QStringLiteral("playing") : QStringLiteral("paused")));
        if (changed)
            Q_EMIT playingChanged(playing);
    }

    QUrl m_source;
    bool m_playing = false;
};
