#pragma once

#include "common/ISession.h"

#include <QHash>

// The session's named values, kept in memory for the run.
class VektaSession final : public ISession
{
public:
    static const QString SHOW_ML_TIPS;
    static const QString UNSUPPORTED_VIDEO_PROMPT;

    void setVariable(const QString &name, const QVariant &value) override;
    QVariant getVariable(const QString &name) const override;
    void removeVariable(const QString &name) override;

private:
    QHash<QString, QVariant> m_variables;
};
